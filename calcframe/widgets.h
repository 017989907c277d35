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
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <optional>

#include "calcframe/pictures.h"

namespace calcframe {

// The bold variant of a window font. The bitmap font the windows use has no bold of its own; its
// bold copies the one that the desktop the layouts were drawn on made up: each letter drawn twice,
// one pixel apart, and so one pixel wider.
QFont BoldFont(const QFont& font);

// The device pixel ratio the painter draws at: the screen's when painting on the screen, 1 when
// the window is printed or rendered into an image of ratio 1. Read from the painter's transform,
// because a widget's painter then still names the widget, not the image, as its device.
qreal DrawnRatio(QPainter& painter);

// Whether painter draws the window for paper (a PDF page): shapes and text then stay vectors and
// text, and the pictures are drawn from their drawings rather than their pixels.
bool DrawsForPaper(QPainter& painter);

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
    // Makes the label the one that names field, for screen readers. The caption still shows as
    // it is: an "&" in it (a translation's) stays an "&", never a shortcut.
    void SetNamedField(QWidget* field);

private:
    // The caption as the label shows it: lines split at each carriage return.
    QString Shown() const;

    QString caption_;
    Options options_;
};

// The result panel's text: a label that screen readers read as a read-only text and speak as a
// notification.
class TResultLabel : public TLabel {
    Q_OBJECT
public:
    using TLabel::TLabel;
};

// A radio button of a TRadioGroup. Every arrow key moves to the next (Down, Right) or the previous
// (Up, Left) button of its group, in the group's order, wrapping at either end, and chooses it,
// as on the desktop the windows were drawn for; Qt's own buttons move only to a neighbour drawn
// in the arrow's direction, so that some buttons of a group in two columns cannot be reached
// with Up and Down.
class TRadioButton : public QRadioButton {
    Q_OBJECT
public:
    TRadioButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The radio buttons that answer one question: one invisible box around them, which draws nothing
// and lets clicks through to the panel, so that screen readers find one panel named by the
// question, with the buttons in it.
class TRadioGroup : public QWidget {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent);

    // Places a button at bounds, given in the parent's coordinates; the box grows to hold it.
    void Add(TRadioButton* button, const QRect& bounds);
    const QList<TRadioButton*>& Buttons() const { return buttons_; }

    // The label that asks the question, when the window shows one: it names the group.
    TLabel* Question() const { return question_; }
    void SetQuestion(TLabel* question) { question_ = question; }

private:
    QList<TRadioButton*> buttons_;
    QList<QRect> bounds_;
    TLabel* question_ = nullptr;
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
// twice its size beside it ("name@2x.png"), when there is one; on paper from the drawing it was
// made from ("name.svg" for "name-85.png") while a TPaperDrawings lends it a renderer, and from its
// pixels otherwise.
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
    friend class TPaperDrawings;

    QString resource_;
    bool transparent_;
    std::optional<QPixmap> sharp_;  // the larger picture, once a scaled screen asked for it
    bool pressed_ = false;
    TDrawingRenderer drawings_ = nullptr;  // lent for the time a page is drawn
};

// For its lifetime, the pictures of window drawn for paper are drawn from their drawings by
// renderer (none: from their pixels). The page lends it for the time it draws the window.
class TPaperDrawings {
public:
    TPaperDrawings(QWidget& window, TDrawingRenderer renderer);
    ~TPaperDrawings();
    TPaperDrawings(const TPaperDrawings&) = delete;
    TPaperDrawings& operator=(const TPaperDrawings&) = delete;

private:
    QList<QPointer<TImage>> pictures_;
};

}  // namespace calcframe
