// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/application.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QIcon>
#include <QLocale>
#include <QPalette>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QRawFont>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTextLayout>

#include <cmath>

#include "calcframe/accessibility.h"
#include "calcframe/pictures.h"
#include "calcframe/widgets.h"
#include "common/core/fpenv.h"

namespace calcframe {

namespace {

// The windows' look on whole logical pixels at every device pixel ratio, so that a window on a
// scaled screen is the window at ratio 1, only bigger, and prints as the window at ratio 1.
class WholePixelStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // A push button's raised or sunken frame, two pixels of light and shadow, as lines of whole
    // logical pixels. Qt draws it one device pixel thin at a ratio above 1, and takes the ratio
    // from the widget's screen, so a window printed from a scaled screen had thin frames on paper
    // too.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_FrameFocusRect && DrawsForPaper(*painter)) {
            DrawFocusRectOnPaper(option, painter);
            return;
        }
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        const State state = option->state;
        const bool sunken = state & (State_Sunken | State_On);
        if (element != PE_PanelButtonCommand || !button || (button->features & QStyleOptionButton::DefaultButton) ||
            ((state & State_On) && !(state & State_Sunken)) || !(state & (State_Raised | State_On | State_Sunken)) ||
            option->rect.width() <= 4 || option->rect.height() <= 4) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QPalette& pal = option->palette;
        const QColor outerTopLeft = sunken ? pal.shadow().color() : pal.light().color();
        const QColor outerBottomRight = sunken ? pal.light().color() : pal.shadow().color();
        const QColor innerTopLeft = sunken ? pal.dark().color() : pal.button().color();
        const QColor innerBottomRight = sunken ? pal.button().color() : pal.dark().color();
        const int x = option->rect.x(), y = option->rect.y(), w = option->rect.width(), h = option->rect.height();
        painter->fillRect(QRect(x, y, 1, h - 1), outerTopLeft);
        painter->fillRect(QRect(x, y, w - 1, 1), outerTopLeft);
        painter->fillRect(QRect(x, y + h - 1, w, 1), outerBottomRight);
        painter->fillRect(QRect(x + w - 1, y, 1, h), outerBottomRight);
        painter->fillRect(QRect(x + 1, y + 1, 1, h - 3), innerTopLeft);
        painter->fillRect(QRect(x + 1, y + 1, w - 3, 1), innerTopLeft);
        painter->fillRect(QRect(x + 1, y + h - 2, w - 2, 1), innerBottomRight);
        painter->fillRect(QRect(x + w - 2, y + 1, 1, h - 2), innerBottomRight);
        painter->fillRect(QRect(x + 2, y + 2, w - 4, h - 4), pal.button());
    }

    // The focus ring as the screen shows it: every other logical pixel of the frame, in the colour
    // opposite the background. Qt draws it with a dotted brush whose dots are the device's pixels,
    // which on paper are too fine to see: a grey line.
    void DrawFocusRectOnPaper(const QStyleOption* option, QPainter* painter) const
    {
        const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        if (!focus ||
            (!(focus->state & State_KeyboardFocusChange) && !proxy()->styleHint(SH_UnderlineShortcut, option)))
            return;
        const QColor background =
            focus->backgroundColor.isValid() ? focus->backgroundColor : painter->background().color();
        const QColor dot(background.red() ^ 0xff, background.green() ^ 0xff, background.blue() ^ 0xff);
        const QRect r = option->rect;
        QPainterPath dots;
        const auto dotAt = [&](int x, int y) {
            if ((x - r.left() + y - r.top()) % 2 == 1)
                dots.addRect(x, y, 1, 1);
        };
        for (int x = r.left(); x <= r.right(); ++x) {
            dotAt(x, r.top());
            dotAt(x, r.bottom());
        }
        for (int y = r.top() + 1; y < r.bottom(); ++y) {
            dotAt(r.left(), y);
            dotAt(r.right(), y);
        }
        painter->fillPath(dots, dot);
    }

    // Text. Qt centres a line on half a pixel when the room left is odd; at ratio 1 the glyphs then
    // fall on the pixel to the left, but at a higher ratio they sat half a logical pixel further
    // right and down than in the design of the windows. Laid out here as Qt lays it out, each line
    // is moved to the whole logical pixel it has at ratio 1.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override
    {
        const qreal ratio = DrawnRatio(*painter);
        const bool wholeRatio = ratio == std::floor(ratio);
        const bool centred = flags & (Qt::AlignHCenter | Qt::AlignVCenter);
        // On paper the text is laid out with the screen's metrics, so that each line sits where
        // the 100 % window has it (the page's own would put the baseline a fraction higher).
        const bool paper = DrawsForPaper(*painter);
        QPaintDevice* const device = paper ? nullptr : painter->device();
        if ((wholeRatio && !centred && !paper) || !enabled || text.isEmpty() ||
            ((flags & Qt::TextShowMnemonic) && text.contains(QLatin1Char('&')))) {
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
            return;
        }
        QString lines = text;
        lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(lines, painter->font(), device);
        QTextOption option;
        option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WordWrap : QTextOption::ManualWrap);
        layout.setTextOption(option);
        const qreal leading = device ? QFontMetricsF(painter->font(), device).leading()
                                     : QFontMetricsF(painter->font()).leading();
        qreal height = -leading;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth((flags & Qt::TextWordWrap) ? rect.width() : 0x01000000);
            height = std::ceil(height + leading);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();

        // At ratio 1 a glyph's left edge is the whole pixel at or left of its place, its baseline the
        // nearest whole pixel.
        qreal top = 0;
        if (flags & Qt::AlignBottom)
            top = rect.height() - height;
        else if (flags & Qt::AlignVCenter)
            top = std::round((rect.height() - height) / 2);
        const QPen saved = painter->pen();
        if (textRole != QPalette::NoRole)
            painter->setPen(QPen(palette.brush(textRole), saved.widthF()));
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            qreal left = 0;
            if (flags & Qt::AlignRight)
                left = rect.width() - line.horizontalAdvance();
            else if (flags & Qt::AlignHCenter)
                left = std::floor((rect.width() - line.horizontalAdvance()) / 2);
            const QPointF origin(rect.x() + left, rect.y() + top);
            // On paper text stays text, in the window's face, where 100 % puts it.
            if (wholeRatio || paper) {
                line.draw(painter, origin);
                continue;
            }
            // At a fractional ratio the glyph cache would round each baseline to a device pixel:
            // the outlines are filled where the layout puts them instead.
            QPainterPath outlines;
            for (const QGlyphRun& run : line.glyphRuns()) {
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> places = run.positions();
                for (qsizetype g = 0; g < glyphs.size(); ++g)
                    outlines.addPath(font.pathForGlyph(glyphs[g]).translated(origin + places[g]));
            }
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->fillPath(outlines, painter->pen().brush());
            painter->restore();
        }
        painter->setPen(saved);
    }
};

// The two link pictures, for screen readers: a link named after its site that can be pressed.
class TImageAccessible : public QAccessibleWidget {
public:
    explicit TImageAccessible(TImage* image) : QAccessibleWidget(image, QAccessible::Link) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<TImage*>(widget())->Click();
    }
};

QAccessibleInterface* AccessibleFactory(const QString& key, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (QAccessibleInterface* frame = FrameAccessible(key, object))
        return frame;
    if (key == QLatin1String("calcframe::TImage"))
        return new TImageAccessible(static_cast<TImage*>(widget));
    // A calculator window is an application's main window: a frame to screen readers.
    if (key == QLatin1String("calcframe::TForm1"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

// Puts the windows' face back as the application's font whenever something else sets another.
class KeepWindowFont : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationFontChange)
            Guarded([] {
                if (QApplication::font() != WindowFont())
                    QApplication::setFont(WindowFont());
            });
        return false;
    }
};

}  // namespace

QFont WindowFont()
{
    // The windows are laid out to the pixel for an 8-point font 11 pixels high on 13-pixel lines.
    // The font is a bitmap font turned into outlines: at 11 pixels each of its squares covers one
    // device pixel whole at ratio 1, and at higher ratios it grows with the window. Hinting would
    // move the squares off the pixel grid, and subpixel colour fringes would blur them.
    static const QString family = [] {
        QString name;
        for (const char* file : {":/assets/korvane-sans-regular.ttf", ":/assets/korvane-sans-bold.ttf"}) {
            const QStringList families = QFontDatabase::applicationFontFamilies(
                QFontDatabase::addApplicationFont(QString::fromLatin1(file)));
            if (!families.isEmpty())
                name = families.first();
        }
        return name;
    }();
    QFont font(family);
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

TApplication& Application()
{
    static TApplication application;
    return application;
}

void TApplication::Initialize()
{
    QAccessible::installFactory(AccessibleFactory);
    ExposeRadioGroupMembers();

    QApplication::setStyle(new WholePixelStyle(QStyleFactory::create(QStringLiteral("Windows"))));
    // The windows' colours are the style's standard ones. Those it leaves unset (the selection,
    // links, placeholder text) would come from the desktop's platform theme (KDE Plasma's has its
    // own blue): they are the ones the windows are drawn with, Qt's own when no theme sets any.
    QPalette palette = QApplication::style()->standardPalette();
    const QRgb highlight = 0xff308cc6, disabledHighlight = 0xff919191;
    const struct {
        QPalette::ColorRole role;
        QRgb normal, disabled;
    } unset[] = {
        {QPalette::Highlight, highlight, disabledHighlight},
        {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
        {QPalette::Link, 0xff0000ff, 0xff0000ff},
        {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
        {QPalette::PlaceholderText, 0x80000000, 0x80000000},
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        {QPalette::Accent, highlight, disabledHighlight},
#endif
    };
    for (const auto& colour : unset) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            if (!palette.isBrushSet(group, colour.role))
                palette.setColor(group, colour.role,
                                 QColor::fromRgba(group == QPalette::Disabled ? colour.disabled : colour.normal));
        }
    }
    QApplication::setPalette(palette);

    // The windows are laid out for their face, set after the style: setting a style takes the
    // fonts of labels and buttons from the desktop's platform theme again (qt6ct gives its own for
    // every kind of widget), and setting the application's font drops them. The theme may also
    // set its own font for the whole application once the event loop runs (qt6ct does, with the
    // font its user chose), which message boxes would then take: the face is put back at once.
    QApplication::setFont(WindowFont());
    qApp->installEventFilter(new KeepWindowFont(qApp));

    // The window's own icon is for the window manager's small pictures (task bar, window list),
    // which are drawn from its 64 pixels; the large ones come from the desktop entry's icon.
    QApplication::setWindowIcon(QIcon(BuiltInPicture(QStringLiteral(":/assets/icon-64.png"))));

    const QString point = QLocale::system().decimalPoint();
    const bool singleAscii = point.size() == 1 && point.at(0).unicode() < 0x80;
    korvane::SetDecimalSeparator(singleAscii ? static_cast<char>(point.at(0).unicode()) : '.');

    korvane::Application().Initialize();
}

}  // namespace calcframe
