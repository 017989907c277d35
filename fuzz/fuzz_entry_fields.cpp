// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of the numeric entry fields driven by any sequence of user actions on one field held
// in memory, wired as a window wires its fields: typed characters pass the key filter, Delete and
// pasting do not, every change of the text runs the change handler at once (nested when a handler
// sets the text), leaving the field runs the exit rule, and each handler runs under an error
// wrapper like the window's.
//
// Input: the first byte picks one of the suite's fields (bits 0-3) and the decimal separator
// (bit 4); every later byte is an action (see Step), most of them "type this character".
//
// After every action: the text is well-formed UTF-8 and the caret lies within it; the rounding
// direction is the one last set; a decimal field's integer part is the whole part of its text
// whenever the text is a number; every completed change put the field's reset text up. A field
// that has only been typed into holds a text the key filters can produce, and no handler ever
// fails on it; once a text was pasted, the only failures are our own errors for a text that is no
// number or lies outside the range of the integer part.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "calcframe/core/convertisseurs_utils.h"
#include "calcframe/core/entry_fields.h"
#include "common/core/errors.h"
#include "common/core/fpenv.h"
#include "common/core/utf8.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/memory_field.h"

using namespace korvane;

namespace {

enum class Family { Decimal, Integer };

struct Setup {
    const char* name;
    const char* text;
    Family family;
    bool limit90;
    bool flag;
    const char* reset;
};

// The suite's fields as they are created, with two empty ones.
const Setup kSetups[] = {
    {"EditVol", "1", Family::Decimal, false, false, kResetText},
    {"_EditDeg", "30", Family::Decimal, true, false, kResetText},
    {"_EditPourc", "57,74", Family::Decimal, false, false, kResetText},
    {"EditSurf", "15", Family::Decimal, false, false, kResetText},
    {"_EditSurfMoins", "2,5", Family::Decimal, false, false, kResetText},
    {"EditCouches", "1", Family::Integer, false, false, kShortResetText},
    {"_EditRaccords", "0", Family::Decimal, false, false, kResetText},
    {"EditLargR", "0,53", Family::Decimal, false, true, kResetText},
    {"EditLargDalle", "0,25", Family::Decimal, false, false, kResetText},
    {"EditDallesPaquet", "10", Family::Integer, false, false, kResetText},
    {"EditLongMur", "", Family::Decimal, false, false, kResetText},
    {"_EditNombre", "", Family::Integer, false, false, kResetText},
};
constexpr std::size_t kSetupCount = sizeof kSetups / sizeof kSetups[0];

// What the key filters let a user build by typing, Backspace, Delete and the exit rule: digits
// and at most one comma, at most three digits before it and two after it; three after it only
// when the comma was typed in front of the digits (nothing or, after the exit rule, "0" before).
bool TypedShape(const std::string& text, Family family)
{
    const auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::size_t comma = text.find(',');
    if (family == Family::Integer || comma == std::string::npos)
        return digits(text) && text.size() <= 3;
    const std::string before = text.substr(0, comma), after = text.substr(comma + 1);
    if (!digits(before) || !digits(after) || before.size() > 3)
        return false;
    return after.size() <= 2 || (after.size() == 3 && (before.empty() || before == "0"));
}

// The field of the fuzz run: the shared memory field, driven by the input's actions, with the
// window's handlers bound under its error wrapper.
class FuzzField : public korvane_test::MemoryField {
public:
    explicit FuzzField(const Setup& setup) : MemoryField(setup.name, setup.text, setup.flag), setup_(setup)
    {
        // A stored text with a comma and a clear flag loses its comma into its digits (57,74
        // becomes 5774): such a field is not held to the typed shape.
        trusted_ = TypedShape(Text(), setup.family) && (setup.flag || Text().find(',') == std::string::npos);
        OnChange = [this] { RunChangeHandler(); };
    }

    void SetIntegerPart(std::int32_t integerPart) override
    {
        MemoryField::SetIntegerPart(integerPart);
        changed_ = true;
    }

    void Step(const std::uint8_t*& p, const std::uint8_t* end);
    void CheckInvariants();

private:
    // A different text runs the change handler, as the widget's textChanged does.
    void RunChangeHandler()
    {
        changed_ = true;
        ++depth_;
        result_ = "(not set)";
        const bool ok = Guarded([this] {
            if (setup_.family == Family::Decimal)
                DecimalChange(*this, [this](const std::string& s) { result_ = s; }, setup_.reset);
            else
                IntegerChange(*this, [this](const std::string& s) { result_ = s; }, setup_.reset);
        });
        --depth_;
        if (ok)
            FUZZ_CHECK(result_ == setup_.reset);
        tagKnown_ = ok;
    }

    // Replaces the selection by inserted, the caret after it.
    void Insert(const std::u32string& inserted)
    {
        std::u32string chars = Chars();
        const std::size_t start = static_cast<std::size_t>(SelStart());
        chars.replace(start, static_cast<std::size_t>(SelLength()), inserted);
        Replace(chars, static_cast<int>(start + inserted.size()));
    }

    void Erase(bool forward)
    {
        std::u32string chars = Chars();
        std::size_t start = static_cast<std::size_t>(SelStart());
        std::size_t count = static_cast<std::size_t>(SelLength());
        if (count == 0) {
            if (forward ? start >= chars.size() : start == 0)
                return;
            if (!forward)
                --start;
            count = 1;
        }
        chars.erase(start, count);
        Replace(chars, static_cast<int>(start));
    }

    // A typed character, as the widget hands it to the key filter.
    void Type(char32_t typed)
    {
        char32_t key = 0;
        const bool ok = Guarded([&] {
            key = setup_.family == Family::Decimal ? DecimalKeyPress(*this, typed, setup_.limit90)
                                                   : IntegerKeyPress(*this, typed);
        });
        if (!ok || key == 0)
            return;
        if (key == 8)
            Erase(false);
        else
            Insert(std::u32string(1, key));
    }

    // The window's error wrapper: our own errors are reported and end the handler; anything
    // else escapes and fails the run. A field that was only typed into must raise nothing.
    bool Guarded(const std::function<void()>& handler)
    {
        try {
            handler();
            return true;
        } catch (const EConvertError&) {
            FUZZ_CHECK(!trusted_ || pasted_);
        } catch (const EMathError&) {
            FUZZ_CHECK(!trusted_ || pasted_);
            // Reporting a fault puts the unit back to the process default: the same direction.
            FUZZ_CHECK(GetRoundMode() == mode_);
        }
        return false;
    }

    const Setup& setup_;
    bool trusted_;
    bool pasted_ = false;
    bool tagKnown_ = false;  // the integer part was computed from this text, in this direction
    int depth_ = 0;
    // The text, the integer part or the direction changed since the last check. The checks on
    // them read the whole text; running them after every caret move made long inputs quadratic.
    bool changed_ = true;
    std::string result_;
    TRoundingMode mode_ = TRoundingMode::rmNearest;
};

void FuzzField::Step(const std::uint8_t*& p, const std::uint8_t* end)
{
    const auto next = [&]() -> std::uint8_t { return p < end ? *p++ : 0; };
    const std::uint8_t op = next();
    switch (op) {
    case 0x01: SetSelStart(0); break;                                  // Home
    case 0x02: SetSelStart(Length()); break;                           // End
    case 0x04: SetSelStart(Caret() - 1); break;                        // Left
    case 0x05: SetSelStart(Caret() + 1); break;                        // Right
    case 0x06: SetSelection(Anchor(), Caret() - 1); break;             // Shift+Left
    case 0x07: SetSelection(Anchor(), Caret() + 1); break;             // Shift+Right
    case 0x0B: SetSelection(0, Length()); break;                       // select all
    case 0x0C: {                                                       // a selection by mouse
        const int a = next(), c = next();
        SetSelection(a, c);
        break;
    }
    case 0x0E: Erase(true); break;  // Delete: no key filter
    case 0x0F: {                    // paste n bytes from the context menu: no key filter
        const std::size_t n = std::min<std::size_t>(next(), static_cast<std::size_t>(end - p));
        const std::string bytes(reinterpret_cast<const char*>(p), n);
        p += n;
        pasted_ = true;
        // The clipboard holds characters: bytes that are not UTF-8 arrive replaced.
        Insert(Utf8ToChars(bytes));
        break;
    }
    case 0x10: Guarded([this] { setup_.family == Family::Decimal ? DecimalExit(*this) : IntegerExit(*this); }); break;
    case 0x11:  // a calculation elsewhere in the window set the direction
        mode_ = static_cast<TRoundingMode>(next() & 3);
        SetRoundMode(mode_);
        tagKnown_ = false;
        changed_ = true;  // the limit check below converts the text in this direction
        break;
    case 0x12: {  // a character beyond Latin-1
        const char32_t c = static_cast<char32_t>(next()) << 16 | static_cast<char32_t>(next()) << 8 | next();
        Type(c);
        break;
    }
    default: Type(op); break;  // digits, comma, Backspace (8), Ctrl+V (22), Latin-1 letters...
    }
}

void FuzzField::CheckInvariants()
{
    FUZZ_CHECK(depth_ == 0);
    const int length = Length();
    FUZZ_CHECK(Caret() >= 0 && Caret() <= length && Anchor() >= 0 && Anchor() <= length);
    FUZZ_CHECK(GetRoundMode() == mode_);

    // Everything below depends only on the text, the integer part, the direction, and flags
    // that can only relax (pasted_, tagKnown_ going false): unchanged since the last check,
    // still true.
    if (!changed_)
        return;
    changed_ = false;
    const std::string text = Text();
    FUZZ_CHECK(StrictUtf8(text));
    FUZZ_CHECK(Chars() == Utf8ToChars(text));

    if (trusted_ && !pasted_) {
        FUZZ_CHECK(TypedShape(text, setup_.family));
        if (setup_.limit90 && !text.empty())
            FUZZ_CHECK(TextToFloat(text) < 90);
    }

    if (setup_.family == Family::Decimal && tagKnown_ && !text.empty()) {
        double value = 0;
        bool number = false;
        try {
            number = TryTextToFloat(text, value);
        } catch (const EOverflow&) {
        }
        // A completed change handler has truncated this very value.
        FUZZ_CHECK(number);
        FUZZ_CHECK(IntegerPart() == LowInt32(static_cast<std::int64_t>(std::trunc(value))));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    SetRoundMode(TRoundingMode::rmNearest);
    SetDecimalSeparator((data[0] & 0x10) ? '.' : ',');
    FuzzField field(kSetups[(data[0] & 0x0F) % kSetupCount]);
    field.CheckInvariants();
    const std::uint8_t* p = data + 1;
    const std::uint8_t* const end = data + size;
    while (p < end) {
        field.Step(p, end);
        field.CheckInvariants();
    }
    return 0;
}
