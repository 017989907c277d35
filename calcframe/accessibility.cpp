// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QFontMetrics>
#include <QPointer>
#include <QTextLayout>

#include <utility>

#include "calcframe/widgets.h"

namespace calcframe {

namespace {

// The result panel: a read-only text of several lines, so that a screen reader can read it whole
// and hears of each text written into it. It takes no focus, as before, and screen readers speak
// a text change only from the object that has the focus (the button just pressed, or a field):
// the panel is a notification, named by its text, which a screen reader speaks whenever it is
// shown, wherever the focus is.
class TResultAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TResultAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::Notification) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The message a notification is spoken by: the text shown.
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Label()->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.focusable = false;
        return s;
    }

    // The text as the panel shows it, one line break between its lines.
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = Label()->text();
        if (startOffset < 0 || endOffset < startOffset)
            return QString();
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Label()->text().size()); }

    // Nothing can be selected, and no caret is shown.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        Q_UNUSED(offset);
        *endOffset = characterCount();
        return QString();
    }

    QRect characterRect(int offset) const override
    {
        QTextLayout layout;
        Lay(layout);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (offset < line.textStart() || offset >= line.textStart() + line.textLength())
                continue;
            const qreal left = line.cursorToX(offset);
            const qreal right = line.cursorToX(offset + 1);
            const QRect local(QPoint(int(left), int(line.y())), QPoint(int(right) - 1, int(line.y() + line.height()) - 1));
            return QRect(Label()->mapToGlobal(local.topLeft()), local.size());
        }
        return QRect();
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = Label()->mapFromGlobal(point);
        QTextLayout layout;
        Lay(layout);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (local.y() >= line.y() && local.y() < line.y() + line.height())
                return line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
        }
        return -1;
    }

private:
    TLabel* Label() const { return static_cast<TLabel*>(widget()); }

    // The text's lines as the label wraps them.
    void Lay(QTextLayout& layout) const
    {
        QString text = Label()->text();
        text.replace(QChar('\n'), QChar::LineSeparator);
        layout.setText(text);
        layout.setFont(Label()->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        const qreal height = QFontMetricsF(Label()->font()).height();
        layout.beginLayout();
        for (int n = 0;; ++n) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(Label()->width());
            line.setPosition(QPointF(0, n * height));
        }
        layout.endLayout();
    }
};

// A radio group: a panel named by its question and labelled by the label that asks it.
class TRadioGroupAccessible : public QAccessibleWidget {
public:
    explicit TRadioGroupAccessible(TRadioGroup* group) : QAccessibleWidget(group, QAccessible::Grouping) {}

    // The question as the window shows it at the time, on one line.
    QString text(QAccessible::Text kind) const override
    {
        TLabel* question = static_cast<TRadioGroup*>(widget())->Question();
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty() && question)
            return question->Caption().simplified();
        return QAccessibleWidget::text(kind);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
        TLabel* question = static_cast<TRadioGroup*>(widget())->Question();
        if ((match & QAccessible::Label) && question)
            found.append({QAccessible::queryAccessibleInterface(question), QAccessible::Label});
        return found;
    }
};

// What the desktop's accessibility bus calls a relation set, a(ua(so)): kinds of relation, each
// with the objects it points at. Qt's D-Bus marshalling sends a pair as a structure.
using TObjectReference = std::pair<QString, QDBusObjectPath>;  // bus name, object path
using TRelation = std::pair<quint32, QList<TObjectReference>>;  // kind, targets

// The names the accessibility bus gives these things (AT-SPI's).
const QString kObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible");
constexpr quint32 kLabelFor = 1;
constexpr quint32 kLabelledBy = 2;
constexpr quint32 kControllerFor = 3;
constexpr quint32 kControlledBy = 4;
constexpr quint32 kMemberOf = 5;

// Qt's bridge to the accessibility bus names four kinds of relation and no group membership. It
// serves every object under one path of its own connection to the bus; this object stands in
// front of it there, answers the relation set of a radio button of a TRadioGroup itself, with the
// relations Qt gives and the membership added, and hands every other message to the bridge.
class TRelationSetServer : public QDBusVirtualObject {
public:
    explicit TRelationSetServer(QDBusVirtualObject* bridge) : bridge_(bridge) {}

    QString introspect(const QString& path) const override { return bridge_ ? bridge_->introspect(path) : QString(); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.type() == QDBusMessage::MethodCallMessage &&
            message.interface() == QLatin1String("org.a11y.atspi.Accessible") &&
            message.member() == QLatin1String("GetRelationSet")) {
            if (QAccessibleInterface* button = GroupedButtonAt(message.path())) {
                connection.send(message.createReply(QVariant::fromValue(RelationSet(button, connection))));
                return true;
            }
        }
        return bridge_ && bridge_->handleMessage(message, connection);
    }

private:
    static QAccessibleInterface* GroupedButtonAt(const QString& path)
    {
        if (!path.startsWith(kObjectPathPrefix + QLatin1Char('/')))
            return nullptr;
        bool number = false;
        const QAccessible::Id id = path.mid(kObjectPathPrefix.size() + 1).toUInt(&number);
        QAccessibleInterface* iface = number ? QAccessible::accessibleInterface(id) : nullptr;
        if (!iface || !iface->isValid() || !qobject_cast<TRadioButton*>(iface->object()))
            return nullptr;
        return qobject_cast<TRadioGroup*>(static_cast<QWidget*>(iface->object())->parentWidget()) ? iface : nullptr;
    }

    static TObjectReference Reference(QAccessibleInterface* iface, const QDBusConnection& connection)
    {
        return {connection.baseService(),
                QDBusObjectPath(kObjectPathPrefix + QLatin1Char('/') + QString::number(QAccessible::uniqueId(iface)))};
    }

    static QList<TRelation> RelationSet(QAccessibleInterface* button, const QDBusConnection& connection)
    {
        QList<TRelation> set;
        for (const auto& [target, relation] : button->relations()) {
            quint32 kind = 0;
            switch (relation) {
            case QAccessible::Label: kind = kLabelledBy; break;
            case QAccessible::Labelled: kind = kLabelFor; break;
            case QAccessible::Controller: kind = kControlledBy; break;
            case QAccessible::Controlled: kind = kControllerFor; break;
            default: continue;
            }
            set.append({kind, {Reference(target, connection)}});
        }
        auto* group = static_cast<TRadioGroup*>(static_cast<QWidget*>(button->object())->parentWidget());
        TRelation members{kMemberOf, {}};
        for (TRadioButton* member : group->Buttons())
            members.second.append(Reference(QAccessible::queryAccessibleInterface(member), connection));
        set.append(members);
        return set;
    }

    QPointer<QDBusVirtualObject> bridge_;
};

// Stands in front of Qt's bridge once it serves the bus; nothing while it does not.
void ServeRelationSets()
{
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    QObject* served = bus.objectRegisteredAt(kObjectPathPrefix);
    auto* bridge = qobject_cast<QDBusVirtualObject*>(served);
    if (!bridge) {
        // A Qt whose bridge serves the bus otherwise: the groups go without their members.
        qWarning("Qt's accessibility bridge is not the bus object at %s: radio buttons are not told as members of "
                 "their group", qPrintable(kObjectPathPrefix));
        return;
    }
    if (dynamic_cast<TRelationSetServer*>(bridge))
        return;
    static bool types = [] {
        qDBusRegisterMetaType<TObjectReference>();
        qDBusRegisterMetaType<QList<TObjectReference>>();
        qDBusRegisterMetaType<TRelation>();
        qDBusRegisterMetaType<QList<TRelation>>();
        return true;
    }();
    Q_UNUSED(types);
    auto* server = new TRelationSetServer(bridge);
    server->setParent(bridge);
    bus.unregisterObject(kObjectPathPrefix, QDBusConnection::UnregisterNode);
    if (!bus.registerVirtualObject(kObjectPathPrefix, server, QDBusConnection::SubPath)) {
        // Give the bridge its place back rather than leave the bus without the window.
        bus.registerVirtualObject(kObjectPathPrefix, bridge, QDBusConnection::SubPath);
        delete server;
    }
}

// Qt turns accessibility on, then starts serving the bus: the stand-in goes in once that is done.
class TActivationWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            QMetaObject::invokeMethod(qApp, &ServeRelationSets, Qt::QueuedConnection);
    }
};

}  // namespace

QAccessibleInterface* FrameAccessible(const QString& key, QObject* object)
{
    if (key == QLatin1String("calcframe::TResultLabel"))
        return new TResultAccessible(static_cast<TLabel*>(object));
    if (key == QLatin1String("calcframe::TRadioGroup"))
        return new TRadioGroupAccessible(static_cast<TRadioGroup*>(object));
    return nullptr;
}

void TellResultChanged(QObject* panel, const QString& before, const QString& after)
{
    QAccessibleTextUpdateEvent event(panel, 0, before, after);
    QAccessible::updateAccessibility(&event);
    // The name is the text: readers that keep names learn the new one before it is spoken.
    if (after != before) {
        QAccessibleEvent renamed(panel, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

void AnnounceResult(QObject* panel)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.8 says so in its own words: an announcement of the panel's text, which screen readers
    // speak wherever the focus is. Assertive: the user pressed for it and waits for it.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(panel);
    if (!iface)
        return;
    QAccessibleAnnouncementEvent announcement(iface, iface->text(QAccessible::Name));
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&announcement);
#else
    // Before Qt 6.8 there is no announcement: the panel, a notification, is shown again, and
    // screen readers speak a notification as it is shown.
    QAccessibleEvent shown(panel, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

void ExposeRadioGroupMembers()
{
    static TActivationWatch watch;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installActivationObserver(&watch);
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(qApp, &ServeRelationSets, Qt::QueuedConnection);
}

}  // namespace calcframe
