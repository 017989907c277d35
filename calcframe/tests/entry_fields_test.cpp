// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/core/entry_fields.h"

#include <gtest/gtest.h>

#include <vector>

#include "calcframe/core/convertisseurs_utils.h"
#include "common/core/errors.h"
#include "common/core/fpenv.h"
#include "tests/support/memory_field.h"

using namespace korvane;

namespace {

using korvane_test::MemoryField;

// Checks the rules for typing, changing and leaving the decimal and integer entry fields, using an
// in-memory field instead of a widget. A key filter judges a key against the text and selection,
// and returns the key to insert or 0 to refuse it. A change handler then follows the new text,
// updating the stored integer part and reporting a reset text, and an exit rule repairs what is
// left behind. The decimal rules share a flag on the field that records a typed comma, so several
// tests call the filter before editing. The fixture sets the decimal separator to a comma for each
// test and puts the point back afterwards, and collects the reported texts in order.
class EntryFields : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator('.'); }

    // Wires a field's change handler to the decimal rules, recording the result texts.
    void WireDecimal(MemoryField& field)
    {
        // The handler keeps a reference to the field it is stored in, so the field must stay where
        // it is while edits run. Every run that succeeds appends to the same list, which is why
        // tests clear it before the edit they measure.
        field.OnChange = [this, &field] { DecimalChange(field, [this](const std::string& s) { results.push_back(s); }); };
    }
    std::vector<std::string> results;
};

TEST_F(EntryFields, DecimalKeyFilter)
{
    struct Case {
        const char* text;
        int selStart, selLength;
        bool flag;
        char32_t key;
        char32_t expected;
        bool flagAfter;
        // The default lets rows without the 90 limit leave this value out.
        bool limit90 = false;
    };
    const Case cases[] = {
        {"", 0, 0, false, U'1', U'1', false},
        {"123", 3, 0, false, U'4', 0, false},             // a fourth digit before the comma
        {"123", 3, 0, false, U',', U',', true},
        {"123", 3, 0, false, U'.', U',', true},           // "." is typed as ","
        {"123,45", 6, 0, true, U'6', 0, true},            // a third decimal
        {"123,4", 5, 0, true, U'5', U'5', true},
        {"12,5", 4, 0, true, U',', 0, true},              // a second comma
        {"12,5", 4, 0, false, U'.', 0, true},             // refused, but the flag is set
        {"123", 0, 0, false, U',', U',', true},           // a comma in front of the digits
        {"1,23", 0, 0, true, U'4', U'4', true},           // 41,23
        {"123,4", 0, 0, true, U'5', 0, true},             // 5123,4: four before the comma
        {"1234", 0, 0, false, U'5', 0, false},
        {"999", 0, 3, false, U'5', U'5', false},          // the selection is replaced
        {"12", 2, 0, true, U'3', U'3', false},            // no comma: the flag is cleared
        {"12", 2, 0, false, 8, 8, false},                 // Backspace goes through
        {"12", 2, 0, false, U'a', 0, false},
        {"12", 2, 0, false, 0x16, 0, false},              // Ctrl+V
        {"12", 2, 0, false, U'é', 0, false},
        {"9", 1, 0, false, U'0', 0, false, true},         // 90 is refused
        {"9", 1, 0, false, U',', U',', true, true},
        {"9", 0, 0, false, U'1', U'1', false, true},      // 19
        {"9", 0, 0, false, U'9', 0, false, true},         // 99
        {"89,9", 4, 0, true, U'9', U'9', true, true},     // 89,99
        {"", 0, 0, false, U'9', U'9', false, true},
    };
    for (const Case& c : cases) {
        MemoryField field("EditVol", c.text, c.flag);
        field.Select(c.selStart, c.selLength);
        SCOPED_TRACE(std::string(c.text) + " key " + std::to_string(c.key));
        // The filter runs before the flag is read because it updates the flag even when it refuses
        // the key: with "12,5" and a cleared flag, "." returns 0 but leaves the flag set.
        EXPECT_EQ(DecimalKeyPress(field, c.key, c.limit90), c.expected);
        EXPECT_EQ(field.DecimalMarkTyped(), c.flagAfter);
        EXPECT_EQ(field.Text(), c.text) << "the filter never edits the text itself";
    }
}

TEST_F(EntryFields, TheNinetyDegreeFilterConvertsTheCandidate)
{
    MemoryField field("_EditDeg", "1a");
    // The text holds an "a" wherever the 2 lands, so the conversion needed for the limit fails,
    // and the exception leaves the filter instead of becoming a refusal.
    EXPECT_THROW(DecimalKeyPress(field, U'2', true), EConvertError);
    EXPECT_EQ(DecimalKeyPress(field, U'2', false), U'2') << "without the limit, only lengths count";
}

TEST_F(EntryFields, IntegerKeyFilter)
{
    struct Case {
        const char* text;
        int selStart, selLength;
        char32_t key, expected;
    };
    // Three digits are the most allowed, counted after the selection is replaced: "999" with its
    // middle digit selected takes a 1 and would become 919, while the same text with nothing
    // selected refuses it.
    const Case cases[] = {
        {"99", 2, 0, U'9', U'9'}, {"999", 3, 0, U'1', 0}, {"999", 1, 1, U'1', U'1'},
        {"1", 1, 0, U',', 0},     {"1", 1, 0, U'.', 0},   {"1", 1, 0, 8, 8},
        {"1", 1, 0, 0x03, 0},
    };
    for (const Case& c : cases) {
        MemoryField field("EditCouches", c.text);
        field.Select(c.selStart, c.selLength);
        // The cast prints the key as a number, since C++20 deletes char32_t output on narrow
        // streams.
        EXPECT_EQ(IntegerKeyPress(field, c.key), c.expected) << c.text << " key " << std::uint32_t(c.key);
    }
}

TEST_F(EntryFields, RemovingATypedCommaRestoresTheIntegerPart)
{
    MemoryField field("EditVol", "");
    WireDecimal(field);
    // 12,5 typed key by key: the flag is set by the comma, the integer part follows each change.
    for (const char* step : {"1", "12"})
        field.Edit(step);
    // Typing the comma through the filter is what sets the flag; the later edit to "125" is undone
    // only because of it.
    EXPECT_EQ(DecimalKeyPress(field, U',', false), U',');
    field.Edit("12,");
    field.Edit("12,5");
    EXPECT_EQ(field.IntegerPart(), 12);
    results.clear();
    // Earlier edits were counted too, so the check below works on the difference from this value.
    const int changes = field.changes;

    // With the flag set and no comma left, the text falls back to the stored integer part 12, so
    // the old decimal does not turn 12,5 into 125.
    field.Edit("125");  // Backspace over the comma
    EXPECT_EQ(field.Text(), "12");
    EXPECT_FALSE(field.DecimalMarkTyped());
    EXPECT_EQ(field.IntegerPart(), 12);
    EXPECT_EQ(field.SelStart(), 2);
    // The user's change, and the restoring one, nested; setting "12" again ran nothing.
    EXPECT_EQ(field.changes - changes, 2);
    EXPECT_EQ(results, std::vector<std::string>(2, kResetText));
}

TEST_F(EntryFields, ChangeHandlerCases)
{
    struct Case {
        const char* name;
        const char* initial;
        bool flag;
        const char* edit;
        const char* textAfter;
        std::int32_t tagAfter;
    };
    const Case cases[] = {
        {"EditHautMur", "2,5", false, "25", "25", 25},     // a stored comma: no flag, no restoring
        {"EditLargR", "0,53", true, "053", "0", 0},        // flag set at creation, integer part 0
        {"EditVol", "12,5", false, "12,75", "12,75", 12},
        {"EditVol", "3", false, "", "", 0},                // an empty text keeps the integer part
        {"EditVol", "1", false, "5000000000", "5000000000", 705032704},  // low 32 bits
        {"EditVol", "1", false, "-7,9", "-7,9", -7},       // toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.edit);
        MemoryField field(c.name, c.initial, c.flag);
        // The handler is attached after the field has its initial text, so that text never reaches
        // the integer part. This is why "3" edited to an empty text still expects 0.
        WireDecimal(field);
        results.clear();
        field.Edit(c.edit);
        EXPECT_EQ(field.Text(), c.textAfter);
        EXPECT_EQ(field.IntegerPart(), c.tagAfter);
        EXPECT_FALSE(results.empty());
        EXPECT_EQ(results.back(), kResetText);
    }
}

TEST_F(EntryFields, AChangeToANonNumberRaisesAndKeepsTheIntegerPartAndResult)
{
    MemoryField field("EditVol", "");
    WireDecimal(field);
    field.Edit("8,5");
    results.clear();
    EXPECT_THROW(field.Edit("12a"), EConvertError);
    EXPECT_EQ(field.IntegerPart(), 8);
    EXPECT_TRUE(results.empty());
    // 1e19 reads as a number but exceeds the signed 64-bit maximum, about 9.22e18, hence a
    // different exception from "12a". By contrast 5000000000 fits in 64 bits and is only cut to
    // its low 32: 5000000000 - 4294967296 = 705032704.
    EXPECT_THROW(field.Edit("1e19"), EInvalidOp);  // whole part beyond 64 bits
    EXPECT_EQ(field.IntegerPart(), 8);

    MemoryField integer("EditCouches", "1");
    integer.OnChange = [&] {
        IntegerChange(integer, [this](const std::string& s) { results.push_back(s); }, kShortResetText);
    };
    EXPECT_THROW(integer.Edit("x"), EConvertError);
    EXPECT_TRUE(results.empty());
    integer.Edit("3");
    // Exactly one entry is expected: the failed edit to "x" reported nothing, and the valid one
    // reports the text passed to the handler.
    EXPECT_EQ(results, std::vector<std::string>{kShortResetText});
}

TEST_F(EntryFields, ExitRule)
{
    struct Case {
        const char* name;
        const char* text;
        const char* decimalAfter;
        const char* integerAfter;
    };
    // The repair goes by the text, not its value: "0" becomes "1", but "00" and "0,0" stay.
    // "_EditDeg" may keep "0", though an empty text still becomes "1" there. A leading comma is
    // repaired only by the decimal rule.
    const Case cases[] = {
        {"EditVol", "", "1", "1"},       {"EditVol", ",", "1", ","},
        {"EditVol", ",5", "0,5", ",5"},  {"EditVol", ",123", "0,123", ",123"},
        {"EditVol", "0", "1", "1"},      {"_EditDeg", "0", "0", "0"},
        {"_EditDeg", "", "1", "1"},      {"_EditDeg", ",", "1", ","},
        {"EditVol", "00", "00", "00"},   {"EditVol", "0,0", "0,0", "0,0"},
        {"EditVol", "5,", "5,", "5,"},   {"EditVol", "12", "12", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " \"" + c.text + "\"");
        MemoryField decimal(c.name, c.text);
        WireDecimal(decimal);
        DecimalExit(decimal);
        EXPECT_EQ(decimal.Text(), c.decimalAfter);
        // Every repair is a change: the integer part follows it and the reset text shows.
        if (std::string(c.text) != c.decimalAfter) {
            EXPECT_EQ(results.back(), kResetText);
            // The cast drops the decimals, so ",5" repaired to "0,5" must leave an integer part of
            // 0.
            EXPECT_EQ(decimal.IntegerPart(), std::int32_t(TextToFloat(c.decimalAfter)));
        }
        MemoryField integer(c.name, c.text);
        IntegerExit(integer);
        EXPECT_EQ(integer.Text(), c.integerAfter);
    }
}

TEST_F(EntryFields, ALoneTypedCommaIsRepairedToOne)
{
    MemoryField field("EditVol", "1");
    WireDecimal(field);
    // Selecting the "1" makes the comma replace it, leaving a comma with no digits.
    field.Select(0, 1);
    // A refused comma ends the test here, because the steps below depend on the flag it sets.
    ASSERT_EQ(DecimalKeyPress(field, U',', false), U',');  // sets the flag
    field.Edit(",");
    // The repaired text has no comma while the flag is still set, the same state that cut "125"
    // back to "12". The repair must nevertheless end at "1", with the flag cleared.
    DecimalExit(field);
    EXPECT_EQ(field.Text(), "1");
    EXPECT_EQ(field.IntegerPart(), 1);
    EXPECT_FALSE(field.DecimalMarkTyped());
}

}  // namespace
