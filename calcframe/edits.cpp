// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/edits.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

#include <memory>

#include "calcframe/application.h"

namespace calcframe {

namespace {

// Character counts of a QString prefix (positions in the rules count characters, not UTF-16
// units).
int CharsIn(const QString& text, int utf16Length)
{
    return static_cast<int>(text.left(utf16Length).toUcs4().size());
}

int Utf16Index(const QString& text, int chars)
{
    int index = 0;
    for (int n = 0; n < chars && index < text.size(); ++n)
        index += (text.at(index).isHighSurrogate() && index + 1 < text.size()) ? 2 : 1;
    return index;
}

}  // namespace

TEdit::TEdit(QWidget* parent, const QString& name, const QString& text, const QRect& bounds, bool ctl3d)
    : QLineEdit(text, parent), ctl3d_(ctl3d)
{
    setObjectName(name);
    setFrame(false);
    // A line edit keeps two pixels free on each side of its text; the borderless edit the layouts
    // are drawn for had none, so that six characters ("999,99", 33 pixels) fill a 33-pixel field.
    // Negative margins give that room back.
    setTextMargins(-2, 0, -2, 0);
    setContentsMargins(0, 0, 0, 0);
    setGeometry(bounds);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    setPalette(p);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            Guarded(OnChange);
    });
}

std::string TEdit::Name() const
{
    return objectName().toStdString();
}

std::string TEdit::Text() const
{
    return text().toStdString();
}

void TEdit::SetText(const std::string& text)
{
    setText(QString::fromStdString(text));
}

int TEdit::SelStart() const
{
    return CharsIn(text(), hasSelectedText() ? selectionStart() : cursorPosition());
}

int TEdit::SelLength() const
{
    return hasSelectedText() ? static_cast<int>(selectedText().toUcs4().size()) : 0;
}

void TEdit::SetSelStart(int position)
{
    setCursorPosition(Utf16Index(text(), position));
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    // Keys that type no character (Delete, arrows, Home, Shift+Insert…) edit the text without
    // passing the filter.
    const int k = event->key();
    const bool backspace = k == Qt::Key_Backspace;
    // Ctrl with a letter types that letter's control character (Ctrl+V is 22), whatever text the
    // platform attached to the event: the filter refuses them, so the shortcuts do nothing.
    const bool controlLetter = (event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier) &&
                                k >= Qt::Key_A && k <= Qt::Key_Z;
    if (!OnKeyPress || (!backspace && !controlLetter && (k == Qt::Key_Delete || event->text().isEmpty()))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const char32_t typed = backspace        ? char32_t{8}
                           : controlLetter ? static_cast<char32_t>(k - Qt::Key_A + 1)
                                            : event->text().toUcs4().value(0);
    event->accept();
    TypeFiltered(typed, event);
}

bool TEdit::TypeFiltered(char32_t typed, QKeyEvent* event)
{
    char32_t key = 0;
    bool filtered = false;
    Guarded([&] {
        key = OnKeyPress(typed);
        filtered = true;
    });
    if (!filtered || key == 0)
        return false;  // refused, or the filter raised an error: nothing is inserted
    if (event && key == typed)
        QLineEdit::keyPressEvent(event);
    else if (key == 8)
        backspace();
    else
        insert(QString::fromUcs4(&key, 1));
    return true;
}

void TEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Text composed by an input method (dead keys, compose sequences) is typed character by
    // character through the same filter as the keyboard; nothing is shown while it is being
    // composed.
    event->accept();
    if (!OnKeyPress) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const QList<uint> committed = event->commitString().toUcs4();
    for (const uint c : committed)
        TypeFiltered(static_cast<char32_t>(c), nullptr);
}

QMenu* TEdit::CreateFieldMenu()
{
    // The field refuses the Ctrl shortcuts (their control characters do not pass the filter), so
    // the menu must not offer them beside its entries.
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions())
        action->setText(action->text().section(QLatin1Char('\t'), 0, 0));
    return menu;
}

void TEdit::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(CreateFieldMenu());
    menu->exec(event->globalPos());
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Only a move to another control of the window: not the window losing the focus, nor the
    // field's own context menu opening.
    const Qt::FocusReason reason = event->reason();
    if (OnExit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        Guarded(OnExit);
}

}  // namespace calcframe
