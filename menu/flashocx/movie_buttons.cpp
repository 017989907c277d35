// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/flashocx/movie_buttons.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "menu/flashocx/engine.h"
#include "menu/screen_pixels.h"

namespace flashocx {

QString MovieButtonsJson(const menu::MovieButtons& buttons, bool frameCommands)
{
    bool any = false;
    QJsonArray sets;
    for (const std::vector<menu::MovieButton>& set : buttons.sets) {
        QJsonArray list;
        for (const menu::MovieButton& b : set) {
            list.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(b.name)},
                                    {QStringLiteral("x"), b.x},
                                    {QStringLiteral("y"), b.y},
                                    {QStringLiteral("width"), b.width},
                                    {QStringLiteral("height"), b.height}});
        }
        any = any || !list.isEmpty();
        sets.append(list);
    }
    if (!any)
        return QString();
    QJsonArray frames;
    for (const std::size_t set : buttons.frames)
        frames.append(qint64(set));
    const QJsonObject movie{{QStringLiteral("width"), buttons.stageWidth},
                            {QStringLiteral("height"), buttons.stageHeight},
                            {QStringLiteral("sets"), sets},
                            {QStringLiteral("frames"), frames},
                            {QStringLiteral("frameCommands"), frameCommands}};
    return QString::fromUtf8(QJsonDocument(movie).toJson(QJsonDocument::Compact));
}

void HideEngineWindows()
{
    static bool told = false;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!qobject_cast<QQuickWindow*>(window) || window->isVisible() || window->type() == Qt::Popup)
            continue;
        if (window->title() == QLatin1String("Offscreen"))
            window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Popup);
        else if (!std::exchange(told, true))
            // An engine whose window goes by another name: left as it is, screen readers may list it.
            qCWarning(lcFlash).noquote() << "the web engine's hidden window is no longer titled \"Offscreen\" but"
                                         << window->title() << "(left as it is)";
    }
}

namespace {

const std::vector<menu::MovieButton> kNoButtons;

// The views alive, and the handler of accessibility updates that was there before theirs.
int g_views = 0;
QAccessible::UpdateHandler g_previousHandler = nullptr;

void LogEngineShowsPage()
{
    static bool told = false;
    if (!std::exchange(told, true))
        qCWarning(lcFlash) << "the web engine shows its own page to screen readers despite being told not to:"
                           << "its document takes the focus beside the movie's buttons";
}

// One button of the movie: a push button that Tab reaches, named by its text, pressed as a
// click of the movie presses it.
class AccessibleMovieButton : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleMovieButton(PlayerView* view, int index) : view_(view), index_(index) {}

    bool isValid() const override { return view_ && index_ < view_->Count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return QString();
        return QString::fromStdString(view_->Button(index_).name);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        return isValid() ? menu::DevicePixels(view_->GlobalRect(index_), window()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.focused = view_->Focused() == index_ && view_->FocusInside();
        state.invisible = !view_->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        if (name == pressAction())
            view_->Press(index_);
        else if (name == setFocusAction())
            view_->Focus(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<PlayerView> view_;
    int index_;
};

// The view: its children are the movie's buttons (not the web engine's inner widgets), its
// focus child the button that has the focus.
class AccessiblePlayerView : public QAccessibleWidget {
public:
    explicit AccessiblePlayerView(PlayerView* view) : QAccessibleWidget(view, QAccessible::Client) {}

    int childCount() const override { return View()->Count(); }
    QAccessibleInterface* child(int index) const override { return View()->Interface(index); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < View()->Count(); ++i) {
            if (View()->Interface(i) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        return View()->Focused() >= 0 ? View()->Interface(View()->Focused()) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < View()->Count(); ++i) {
            if (menu::DevicePixels(View()->GlobalRect(i), View()->window()->windowHandle()).contains(x, y))
                return View()->Interface(i);
        }
        return nullptr;
    }

private:
    PlayerView* View() const { return static_cast<PlayerView*>(widget()); }
};

}  // namespace

PlayerView::PlayerView()
{
    menu::InstallAccessibleFactory<PlayerView, AccessiblePlayerView>();
    if (g_views++ == 0)
        g_previousHandler = QAccessible::installUpdateHandler(&PlayerView::OnAccessibilityUpdate);
    // Whenever the keyboard focus comes into the view (the window activated, a click), the
    // screen reader is told which button has it, after Qt has told of the view's own widget.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && (now == this || isAncestorOf(now)))
            QTimer::singleShot(0, this, [this] { SayFocus(); });
    });
}

PlayerView::~PlayerView()
{
    DropInterfaces();
    // Before the library that holds the handler can go.
    if (--g_views == 0)
        QAccessible::installUpdateHandler(g_previousHandler);
}

void PlayerView::OnAccessibilityUpdate(QAccessibleEvent* event)
{
    // The engine's page, where the engine shows it, hangs under the view (its document's parent
    // is the view) without being among the view's children, so that it is found only by the
    // focus it takes: an object of no widget whose way up reaches a view that does not list it.
    QAccessibleInterface* iface = event->type() == QAccessible::Focus ? event->accessibleInterface() : nullptr;
    if (iface && !qobject_cast<QWidget*>(iface->object())) {
        QAccessibleInterface* below = iface;
        QAccessibleInterface* up = iface->parent();
        for (int depth = 0; up && depth < 64; ++depth, below = std::exchange(up, up->parent())) {
            if (qobject_cast<PlayerView*>(up->object())) {
                if (up->indexOfChild(below) < 0)
                    LogEngineShowsPage();
                break;
            }
        }
    }
    // Passed on unchanged. Qt gives an update to the platform's bridge only while no handler is
    // installed, so this one steps aside for it (the launcher's window has no table, whose model
    // changes Qt would note twice).
    if (g_previousHandler) {
        g_previousHandler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&PlayerView::OnAccessibilityUpdate);
}

const std::vector<menu::MovieButton>& PlayerView::Shown() const
{
    return shown_ >= 0 && std::size_t(shown_) < movie_.sets.size() ? movie_.sets[std::size_t(shown_)] : kNoButtons;
}

void PlayerView::DropInterfaces()
{
    for (QAccessibleInterface* iface : interfaces_) {
        QAccessibleEvent gone(iface, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
    interfaces_.clear();
}

void PlayerView::SetMovie(const menu::MovieButtons& buttons)
{
    DropInterfaces();
    movie_ = buttons;
    shown_ = -1;
    focused_ = -1;
}

void PlayerView::SetShown(int set)
{
    if (set == shown_)
        return;
    DropInterfaces();
    HideEngineWindows();
    shown_ = set;
    focused_ = -1;
    for (int i = 0; i < Count(); ++i) {
        auto* iface = new AccessibleMovieButton(this, i);
        QAccessible::registerAccessibleInterface(iface);
        interfaces_.push_back(iface);
        QAccessibleEvent added(iface, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&added);
    }
}

void PlayerView::SetFocused(int index)
{
    // The page puts the focus back on the button it was on after a press: nothing moved.
    if (index < 0 || index >= Count() || index == focused_)
        return;
    focused_ = index;
    SayFocus();
}

void PlayerView::SayFocus()
{
    if (focused_ < 0 || focused_ >= Count() || !FocusInside())
        return;
    CheckEngineShowsNothing();
    QAccessibleEvent focus(Interface(focused_), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void PlayerView::CheckEngineShowsNothing()
{
    // The engine draws the page in a widget of its own inside the view, the one that takes the
    // keys. Screen readers are to find the movie's buttons there, those of this view, and nothing
    // else: where the engine shows the page itself, the page's document may be among them; where
    // it is not (Qt 6.11), only the focus it takes tells (OnAccessibilityUpdate). Looked at when
    // the focus first comes to a button: the page is there by then.
    if (engineChecked_ || !QAccessible::isActive())
        return;
    engineChecked_ = true;
    QWidget* inner = focusProxy();
    QAccessibleInterface* iface = inner ? QAccessible::queryAccessibleInterface(inner) : nullptr;
    for (int i = 0; iface && i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (child && std::find(interfaces_.begin(), interfaces_.end(), child) == interfaces_.end()) {
            LogEngineShowsPage();
            return;
        }
    }
}

bool PlayerView::FocusInside() const
{
    // The window's focus widget, which has the keys whenever the window does: a window that no
    // window manager activates (a bare X server) gets them all the same.
    const QWidget* focus = window()->focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

QAccessibleInterface* PlayerView::Interface(int index) const
{
    return index >= 0 && std::size_t(index) < interfaces_.size() ? interfaces_[std::size_t(index)] : nullptr;
}

QRect PlayerView::GlobalRect(int index) const
{
    if (!(movie_.stageWidth > 0 && movie_.stageHeight > 0))
        return QRect();
    const double scale = std::min(width() / movie_.stageWidth, height() / movie_.stageHeight);
    const double left = (width() - movie_.stageWidth * scale) / 2;
    const double top = (height() - movie_.stageHeight * scale) / 2;
    const menu::MovieButton& b = Button(index);
    const QRectF local(left + b.x * scale, top + b.y * scale, b.width * scale, b.height * scale);
    return QRect(mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
}

void PlayerView::Press(int index)
{
    if (runScript)
        runScript(QStringLiteral("korvaneButtons.press(%1);").arg(index));
}

void PlayerView::Focus(int index)
{
    // The keyboard focus comes into the view, and the page puts it on the button.
    setFocus(Qt::OtherFocusReason);
    if (runScript)
        runScript(QStringLiteral("korvaneButtons.focus(%1);").arg(index));
}

}  // namespace flashocx
