// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The entry field widget: a borderless line edit that runs the numeric field rules as the user
// types, changes the text and leaves the field.
#pragma once

#include <QLineEdit>
#include <QMenu>

#include <functional>

#include "calcframe/core/entry_fields.h"

namespace calcframe {

class TEdit : public QLineEdit, public korvane::TEditField {
    Q_OBJECT
public:
    // The text is in place before any handler is bound: creating the field runs no handler.
    TEdit(QWidget* parent, const QString& name, const QString& text, const QRect& bounds, bool ctl3d = false);

    // The window's handlers. OnKeyPress sees every typed character (Backspace as 8, the control
    // characters of Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z too) and returns the character to insert,
    // a replacement, or 0 to refuse it. OnChange runs after every change of the text, OnExit
    // when the focus moves to another control of the window.
    std::function<char32_t(char32_t)> OnKeyPress;
    std::function<void()> OnChange;
    std::function<void()> OnExit;

    // The field's context menu: the line edit's own, without the Ctrl shortcuts the field refuses.
    QMenu* CreateFieldMenu();

    std::string Name() const override;
    std::string Text() const override;
    void SetText(const std::string& text) override;
    int SelStart() const override;
    int SelLength() const override;
    void SetSelStart(int position) override;
    std::int32_t IntegerPart() const override { return Tag(); }
    void SetIntegerPart(std::int32_t integerPart) override { SetTag(integerPart); }
    bool DecimalMarkTyped() const override { return Ctl3D(); }
    void SetDecimalMarkTyped(bool typed) override { SetCtl3D(typed); }

    // The control's own properties of the Windows design, where the rules keep their state: Tag
    // holds the integer part, Ctl3D the decimal-mark flag.
    std::int32_t Tag() const { return tag_; }
    void SetTag(std::int32_t tag) { tag_ = tag; }
    bool Ctl3D() const { return ctl3d_; }
    void SetCtl3D(bool flag) { ctl3d_ = flag; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Runs a typed character through the key filter and inserts what it lets through. Returns
    // false when the filter refused it or raised an error.
    bool TypeFiltered(char32_t typed, QKeyEvent* event);

    std::int32_t tag_ = 0;
    bool ctl3d_ = false;
};

}  // namespace calcframe
