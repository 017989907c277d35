// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// For the entry-field rules' tests and fuzz target: an entry field held in memory, wired as a
// window wires its fields. Every change of the text runs OnChange at once, nested when the handler
// sets the text itself; setting the same text runs nothing. As in Qt's line edit, setting a text
// puts the caret at its end, even the same text.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "calcframe/core/entry_fields.h"
#include "common/core/utf8.h"

namespace korvane_test {

class MemoryField : public korvane::TEditField {
public:
    MemoryField(std::string name, const std::string& text, bool decimalMarkTyped = false)
        : name_(std::move(name)), text_(text), chars_(korvane::Utf8ToChars(text)),
          decimalMarkTyped_(decimalMarkTyped)
    {
        caret_ = anchor_ = Length();
    }

    // The change handler, as the window binds it.
    std::function<void()> OnChange;
    // How many times the text changed.
    int changes = 0;

    // The user's own edit, which no key filter sees (Delete, a paste, Backspace over a selection):
    // the text becomes chars with the caret at caret, then the change handler runs.
    void Replace(const std::u32string& chars, int caret)
    {
        std::string text = korvane::CharsToUtf8(chars);
        if (text == text_) {
            SetSelStart(caret);
            return;
        }
        text_ = std::move(text);
        chars_ = chars;
        SetSelStart(caret);
        ++changes;
        if (OnChange)
            OnChange();
    }
    void Edit(const std::string& text)
    {
        const std::u32string chars = korvane::Utf8ToChars(text);
        Replace(chars, static_cast<int>(chars.size()));
    }

    // The selection from anchor to caret, each kept within the text (the caret is where Shift and
    // an arrow key move it).
    void SetSelection(int anchor, int caret)
    {
        anchor_ = std::clamp(anchor, 0, Length());
        caret_ = std::clamp(caret, 0, Length());
    }
    void Select(int start, int length) { SetSelection(start, start + length); }
    int Anchor() const { return anchor_; }
    int Caret() const { return caret_; }

    // The text's characters, kept beside it.
    const std::u32string& Chars() const { return chars_; }
    int Length() const { return static_cast<int>(chars_.size()); }

    std::string Name() const override { return name_; }
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { Edit(text); }
    int SelStart() const override { return std::min(anchor_, caret_); }
    int SelLength() const override { return std::abs(anchor_ - caret_); }
    void SetSelStart(int position) override { SetSelection(position, position); }
    std::int32_t IntegerPart() const override { return integerPart_; }
    void SetIntegerPart(std::int32_t integerPart) override { integerPart_ = integerPart; }
    bool DecimalMarkTyped() const override { return decimalMarkTyped_; }
    void SetDecimalMarkTyped(bool typed) override { decimalMarkTyped_ = typed; }

private:
    std::string name_;
    std::string text_;
    std::u32string chars_;
    int caret_ = 0, anchor_ = 0;
    std::int32_t integerPart_ = 0;
    bool decimalMarkTyped_;
};

}  // namespace korvane_test
