// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Small drawing widgets of the calculator windows: rounded boxes and underlines, bevels, labels
// that size themselves to their text, push buttons, and clickable pictures.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <optional>

namespace calcframe {

// The bold variant of a window font. The bitmap font the windows use has no bold of its own; its
// bold copies the one that the desktop the layouts were drawn on made up: each letter drawn twice,
// one pixel apart, and so one pixel wider.
QFont BoldFont(const QFont& font);

// The device pixel ratio the painter draws at: the screen's when painting on the screen, 1 when
// the window is printed or rendered into an image of ratio 1. Read from the painter's transform,
// because a widget's painter then still names the widget, not the image, as its device.
qreal DrawnRatio(QPainter& painter);

// A rounded rectangle with a one-pixel black outline and a solid brush. One pixel high, it is a
// plain line: the underline of an entry field.
class TShape : public QWidget {
    Q_OBJECT
public:
    TShape(QWidget* parent, const QString& name, const QRect& bounds);
    QColor BrushColor() const { return brush_; }
    void SetBrushColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brush_ = Qt::white;
};

// A lowered, etched frame around a group of rows.
class TBevel : public QWidget {
    Q_OBJECT
public:
    TBevel(QWidget* parent, const QString& name, const QRect& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label whose caption may hold carriage returns (each starts a new line) and whose size
// follows its text: a word-wrapped label keeps its width and takes the height of the wrapped
// text; any other label takes the size of its text.
class TLabel : public QLabel {
    Q_OBJECT
public:
    struct Options {
        bool wordWrap = false;
        bool bold = false;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
        int maxHeight = QWIDGETSIZE_MAX;
    };
    TLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& bounds,
           const Options& options);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Recomputes the size from the caption and the font.
    void AdjustBounds();

private:
    QString caption_;
    Options options_;
};

// A push button that Enter presses, as Space does, when it has the focus. It is no default
// button: Enter in another control presses nothing, and the button is drawn as a plain one.
class TButton : public QPushButton {
    Q_OBJECT
public:
    TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A picture that reacts to a click. With transparent set, the pixels of the colour of its
// bottom-left pixel are not drawn. At a device pixel ratio above 1 it is drawn from the picture of
// twice its size beside it ("name@2x.png"), when there is one.
class TImage : public QLabel {
    Q_OBJECT
public:
    TImage(QWidget* parent, const QString& name, const QString& resource, const QRect& bounds,
           bool transparent);

    // What a click does: for screen readers' press action.
    void Click() { emit Clicked(); }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString resource_;
    bool transparent_;
    std::optional<QPixmap> sharp_;  // the larger picture, once a scaled screen asked for it
    bool pressed_ = false;
};

}  // namespace calcframe
