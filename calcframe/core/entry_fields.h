// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of the numeric entry fields, independent of any widget.
//
// Decimal fields hold at most three digits before the comma and two after it; integer fields at
// most three digits. Each family has a key filter (run for every typed character before it
// reaches the field), a change handler (run after every change of the text) and an exit rule
// (run when the focus moves to another control of the window).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace korvane {

// Put into the result text by every change of a field.
inline constexpr const char* kResetText = "Remplissez les champs puis appuyez de nouveau sur \"Calculer\".";
// The result text at start, and the reset text of the paint calculators' integer fields.
inline constexpr const char* kShortResetText = "Remplissez les champs puis appuyez sur \"Calculer\".";

// An entry field as the rules see it. Texts are UTF-8; positions count characters.
class TEditField {
public:
    virtual ~TEditField() = default;

    virtual std::string Name() const = 0;
    virtual std::string Text() const = 0;
    // Setting a different text runs the field's change handler at once, nested, before
    // returning; setting the same text runs nothing.
    virtual void SetText(const std::string& text) = 0;
    virtual int SelStart() const = 0;   // characters before the caret
    virtual int SelLength() const = 0;  // characters selected after SelStart
    virtual void SetSelStart(int position) = 0;
    // The integer part of a decimal field: its text's value truncated toward zero (the low 32 bits),
    // kept by the change handler so that it can be put back when a typed decimal mark is deleted.
    virtual std::int32_t IntegerPart() const = 0;
    virtual void SetIntegerPart(std::int32_t integerPart) = 0;
    // The decimal-mark flag of a decimal field: set when a decimal mark is typed, cleared when a
    // digit is typed and the text still has no decimal mark.
    virtual bool DecimalMarkTyped() const = 0;
    virtual void SetDecimalMarkTyped(bool typed) = 0;
};

using ResultTextSetter = std::function<void(const std::string&)>;

// Key filters: return the character to insert, a replacement, or 0 to refuse it. Backspace
// arrives as character 8. With limit90, a digit that would make the value 90 or more is refused
// (the candidate text is converted, so a field holding pasted non-numbers raises EConvertError).
char32_t DecimalKeyPress(TEditField& field, char32_t key, bool limit90 = false);
char32_t IntegerKeyPress(TEditField& field, char32_t key);

// Change handlers. The decimal one restores the integer part when a typed decimal mark is gone
// and keeps the integer part up to date; both put resetText into the result text. A text that
// is no number raises EConvertError before the result text is touched.
void DecimalChange(TEditField& field, const ResultTextSetter& setResult, const std::string& resetText = kResetText);
void IntegerChange(TEditField& field, const ResultTextSetter& setResult, const std::string& resetText = kResetText);

// Exit rules: an empty field, a lone comma or "0" (unless the name begins with "_") becomes "1";
// a decimal text that begins with a comma gets a "0" in front.
void DecimalExit(TEditField& field);
void IntegerExit(TEditField& field);

}  // namespace korvane
