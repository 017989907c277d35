// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/widgets.h"

#include <QBitmap>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEngine>
#include <QPixmap>

#include <algorithm>

#include "calcframe/pictures.h"

namespace calcframe {

namespace {

// A picture with the pixels of the colour of its bottom-left pixel masked out.
QPixmap KeyedOut(QPixmap picture)
{
    if (picture.isNull())
        return picture;
    const QImage image = picture.toImage();
    const QRgb key = image.pixel(0, image.height() - 1);
    picture.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
    return picture;
}

}  // namespace

qreal DrawnRatio(QPainter& painter)
{
    // The windows draw with no transformation of their own: what scales is the device's.
    return painter.deviceTransform().m11();
}

bool DrawsForPaper(QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

QFont BoldFont(const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

TShape::TShape(QWidget* parent, const QString& name, const QRect& bounds) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(bounds);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::SetBrushColor(const QColor& color)
{
    brush_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (h <= 2 || w <= 2) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Corners are arcs of an ellipse a quarter of the shorter side wide.
    const qreal radius = std::min(w, h) / 8.0;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(brush_);
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
}

TBevel::TBevel(QWidget* parent, const QString& name, const QRect& bounds) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(bounds);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // The light frame one pixel down and right, the shadow frame over it. Each line fills whole
    // logical pixels, so that at any device pixel ratio the frame is the same, only thicker.
    const auto frame = [&painter](int left, int top, int right, int bottom, const QColor& color) {
        painter.fillRect(QRect(QPoint(left, top), QPoint(right, top)), color);
        painter.fillRect(QRect(QPoint(left, bottom), QPoint(right, bottom)), color);
        painter.fillRect(QRect(QPoint(left, top), QPoint(left, bottom)), color);
        painter.fillRect(QRect(QPoint(right, top), QPoint(right, bottom)), color);
    };
    frame(1, 1, w - 1, h - 1, palette().color(QPalette::Light));
    frame(0, 0, w - 2, h - 2, palette().color(QPalette::Dark));
}

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& bounds,
               const Options& options)
    : QLabel(parent), options_(options)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setWordWrap(options.wordWrap);
    setAlignment(options.alignment);
    setMargin(0);
    setIndent(0);
    setAttribute(Qt::WA_TranslucentBackground);
    if (options.bold)
        setFont(BoldFont(font()));
    setGeometry(bounds);
    SetCaption(caption);
}

QString TLabel::Shown() const
{
    QString shown = caption_;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    // A label that names a field reads "&" as the mark of a shortcut letter, "&&" as an "&".
    if (buddy())
        shown.replace(QChar('&'), QStringLiteral("&&"));
    return shown;
}

void TLabel::SetCaption(const QString& caption)
{
    caption_ = caption;
    setText(Shown());
    AdjustBounds();
}

void TLabel::SetNamedField(QWidget* field)
{
    setBuddy(field);
    setText(Shown());
    AdjustBounds();
}

void TLabel::AdjustBounds()
{
    const QFontMetrics metrics(font());
    // Measured as drawn: a label that names a field draws "&&" as one "&".
    const int flags = int(options_.alignment) | (buddy() ? int(Qt::TextShowMnemonic) : 0);
    int w = width();
    int h;
    if (options_.wordWrap) {
        h = metrics.boundingRect(QRect(0, 0, w, 100000), flags | Qt::TextWordWrap, text()).height();
    } else {
        const QRect r = metrics.boundingRect(QRect(0, 0, 100000, 100000), flags, text());
        w = r.width();
        h = r.height();
    }
    resize(w, std::min(h, options_.maxHeight));
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // One press per press of the key: holding it down does not print or calculate again and again.
    if (!event->isAutoRepeat())
        click();
}

void TRadioButton::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    default:
        break;
    }
    auto* group = qobject_cast<TRadioGroup*>(parentWidget());
    if (step == 0 || !group || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    event->accept();
    const QList<TRadioButton*>& buttons = group->Buttons();
    const qsizetype count = buttons.size();
    const qsizetype here = buttons.indexOf(this);
    for (qsizetype n = 1; here >= 0 && n < count; ++n) {
        TRadioButton* next = buttons[((here + step * n) % count + count) % count];
        if (!next->isEnabled() || next->isHidden())
            continue;
        next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // The button reached is chosen: the window's handlers hear of it as of a click.
        next->click();
        return;
    }
}

TRadioGroup::TRadioGroup(QWidget* parent) : QWidget(parent) {}

void TRadioGroup::Add(TRadioButton* button, const QRect& bounds)
{
    buttons_ << button;
    bounds_ << bounds;
    QRect box;
    for (const QRect& b : bounds_)
        box |= b;
    setGeometry(box);
    for (qsizetype i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setGeometry(bounds_[i].translated(-box.topLeft()));
}

TImage::TImage(QWidget* parent, const QString& name, const QString& resource, const QRect& bounds,
               bool transparent)
    : QLabel(parent), resource_(resource), transparent_(transparent)
{
    setObjectName(name);
    setGeometry(bounds);
    const QPixmap picture = BuiltInPicture(resource);
    setPixmap(transparent ? KeyedOut(picture) : picture);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCursor(Qt::PointingHandCursor);
}

void TImage::paintEvent(QPaintEvent*)
{
    // The painter's device decides, not the widget's screen: a window printed, or rendered into an
    // image of ratio 1, on a scaled screen shows the picture as a screen of ratio 1 does.
    QPainter painter(this);
    const QPixmap picture = pixmap();
    // The picture's background is the window's own colour: the drawing is the keyed-out picture as
    // well as the opaque one.
    if (drawings_ && DrawsForPaper(painter) &&
        drawings_(painter, resource_.left(resource_.lastIndexOf(QLatin1Char('-'))) + QStringLiteral(".svg"),
                  QRectF(QPointF(0, 0), QSizeF(picture.size()))))
        return;
    if (DrawnRatio(painter) == 1.0) {
        painter.drawPixmap(0, 0, picture);
        return;
    }
    if (!sharp_) {
        QString name = resource_;
        name.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        const QPixmap larger(name);
        sharp_ = larger.isNull() ? picture : transparent_ ? KeyedOut(larger) : larger;
    }
    // The picture at its logical size, on as many device pixels as the ratio gives.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(picture.size())), *sharp_, QRectF(sharp_->rect()));
}

TPaperDrawings::TPaperDrawings(QWidget& window, TDrawingRenderer renderer)
{
    for (TImage* picture : window.findChildren<TImage*>()) {
        picture->drawings_ = renderer;
        pictures_ << picture;
    }
}

TPaperDrawings::~TPaperDrawings()
{
    for (const QPointer<TImage>& picture : pictures_)
        if (picture)
            picture->drawings_ = nullptr;
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit Clicked();
}

}  // namespace calcframe
