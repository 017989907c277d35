// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/core/entry_fields.h"

#include "calcframe/core/convertisseurs_utils.h"
#include "common/core/fpenv.h"
#include "common/core/utf8.h"

namespace korvane {

namespace {

constexpr char32_t kBackspace = 8;
constexpr char32_t kRefused = 0;

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The text the field would hold once key replaced the selection: what precedes the selection,
// the key, then at most 255 characters that follow the selection.
std::u32string Candidate(const TEditField& field, char32_t key)
{
    const std::u32string text = Utf8ToChars(field.Text());
    const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(std::max(field.SelStart(), 0)), text.size());
    const std::size_t end = std::min(text.size(), start + static_cast<std::size_t>(std::max(field.SelLength(), 0)));
    std::u32string candidate = text.substr(0, start);
    candidate += key;
    candidate += text.substr(end, 255);
    return candidate;
}

bool StartsWithUnderscore(const TEditField& field)
{
    const std::string name = field.Name();
    return !name.empty() && name[0] == '_';
}

// Exit rule step shared by both families.
void RepairEmptyOrZero(TEditField& field)
{
    if (field.Text().empty())
        field.SetText("1");
    if (field.Text() == "0" && !StartsWithUnderscore(field))
        field.SetText("1");
}

}  // namespace

char32_t DecimalKeyPress(TEditField& field, char32_t key, bool limit90)
{
    if (key == kBackspace) {
        // let through
    } else if (key == U',') {
        field.SetDecimalMarkTyped(true);
    } else if (key == U'.') {
        key = U',';
        field.SetDecimalMarkTyped(true);
    } else if (!IsDigit(key)) {
        key = kRefused;
    } else {
        const std::u32string candidate = Candidate(field, key);
        if (limit90 && TextToFloat(CharsToUtf8(candidate)) >= 90)
            return kRefused;
        const std::size_t comma = candidate.find(U',');
        if (comma != std::u32string::npos) {
            const std::size_t p = comma + 1;  // counted from 1
            if (p > 4 || candidate.size() - p > 2)
                key = kRefused;
        } else if (candidate.size() > 3) {
            key = kRefused;
        } else if (field.DecimalMarkTyped()) {
            field.SetDecimalMarkTyped(false);
        }
    }
    // One decimal mark only. A second one is refused, but it still counts as typed.
    if (key == U',' && field.Text().find(',') != std::string::npos)
        key = kRefused;
    return key;
}

void DecimalChange(TEditField& field, const ResultTextSetter& setResult, const std::string& resetText)
{
    if (field.DecimalMarkTyped() && field.Text().find(',') == std::string::npos) {
        // The typed decimal mark is gone: drop the decimals rather than join them to the whole
        // part (12,5 without its comma is 12, not 125).
        field.SetText(std::to_string(field.IntegerPart()));
        field.SetDecimalMarkTyped(false);
        field.SetSelStart(static_cast<int>(Utf8ToChars(field.Text()).size()));
    }
    if (!field.Text().empty())
        field.SetIntegerPart(LowInt32(Trunc(TextToFloat(field.Text()))));
    setResult(resetText);
}

void DecimalExit(TEditField& field)
{
    const std::string text = field.Text();
    if (text.size() > 1 && text[0] == ',')
        field.SetText("0" + text);
    if (field.Text() == ",") {
        // The rule removes the comma, not the user: without clearing the typed decimal mark first,
        // the change handler would put the integer part (0) back instead of the repair.
        field.SetDecimalMarkTyped(false);
        field.SetText("1");
        return;
    }
    RepairEmptyOrZero(field);
}

char32_t IntegerKeyPress(TEditField& field, char32_t key)
{
    if (key == kBackspace)
        return key;
    if (!IsDigit(key))
        return kRefused;
    return Candidate(field, key).size() > 3 ? kRefused : key;
}

void IntegerChange(TEditField& field, const ResultTextSetter& setResult, const std::string& resetText)
{
    if (!field.Text().empty())
        TextToFloat(field.Text());
    setResult(resetText);
}

void IntegerExit(TEditField& field)
{
    RepairEmptyOrZero(field);
}

}  // namespace korvane
