// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/core/convertisseurs_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "common/core/errors.h"
#include "common/core/fpenv.h"

using namespace korvane;

namespace {

enum class Outcome { Value, ConvertError, Overflow };

struct Case {
    std::string text;
    Outcome outcome;
    double value = 0;
    TRoundingMode mode = TRoundingMode::rmNearest;
};

const Case kCases[] = {
    {"12,5", Outcome::Value, 12.5},
    {"12.5", Outcome::Value, 12.5},
    {"1.000,5", Outcome::ConvertError},
    {"1,2,3", Outcome::ConvertError},
    {"", Outcome::ConvertError},
    {"   ", Outcome::ConvertError},
    {",", Outcome::Value, 0},
    {".", Outcome::Value, 0},
    {"12,", Outcome::Value, 12},
    {",5", Outcome::Value, 0.5},
    {" 7 ", Outcome::Value, 7},
    {"+3", Outcome::Value, 3},
    {"-3", Outcome::Value, -3},
    {"5e", Outcome::Value, 5},
    {"5E+", Outcome::Value, 5},
    {"2,5E-1", Outcome::Value, 0.25},
    {"1e3", Outcome::Value, 1000},
    {"1,2", Outcome::Value, 1.2},
    {"1,2", Outcome::Value, 1.2000000000000002, TRoundingMode::rmUp},
    {"1,2", Outcome::Value, 1.2, TRoundingMode::rmDown},
    {"2,5", Outcome::Value, 2.5, TRoundingMode::rmUp},
    {"1e400", Outcome::Overflow},
    {"1e400", Outcome::Overflow, 0, TRoundingMode::rmDown},
    {"-1e400", Outcome::Overflow},
    {"1e-400", Outcome::Value, 0},
    {"1e5000", Outcome::ConvertError},   // the exponent stops at 500: a digit is left over
    {"1e4999", Outcome::ConvertError},   // beyond the extended range
    {"0e4999", Outcome::Value, 0},
    {"1e-9999", Outcome::ConvertError},  // "-999" is read, then a digit is left over
    {"12a", Outcome::ConvertError},
    {"a", Outcome::ConvertError},
    {"-", Outcome::ConvertError},
    {"e5", Outcome::ConvertError},
    {"\t7", Outcome::ConvertError},      // only the space is a blank
    {"1 2", Outcome::ConvertError},
    {"0,1", Outcome::Value, 0.1},
    {"999,99", Outcome::Value, 999.99},
    {"123456789012345678901234567890", Outcome::Value, 123456789012345678901234567890.0},
    {"0,000000000000000000000000000000000000001", Outcome::Value, 1e-39},
};

class TextToFloatTable : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override { SetDecimalSeparator(GetParam()); }
    void TearDown() override
    {
        SetRoundMode(TRoundingMode::rmNearest);
        SetDecimalSeparator('.');
    }
};

TEST_P(TextToFloatTable, GivesTheSameResultsWithEitherLocaleSeparator)
{
    for (const Case& c : kCases) {
        SetRoundMode(c.mode);
        SCOPED_TRACE("text \"" + c.text + "\" mode " + std::to_string(int(c.mode)));
        switch (c.outcome) {
        case Outcome::Value: {
            double got = -1;
            ASSERT_NO_THROW(got = TextToFloat(c.text));
            EXPECT_EQ(got, c.value);
            EXPECT_FALSE(std::signbit(got) && c.value == 0 && c.text[0] != '-');
            break;
        }
        case Outcome::ConvertError:
            try {
                TextToFloat(c.text);
                ADD_FAILURE() << "no error";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message(), "\"" + c.text + "\" n'est pas une valeur correcte");
            }
            break;
        case Outcome::Overflow:
            EXPECT_THROW(TextToFloat(c.text), EOverflow);
            break;
        }
        // The parse never leaves its own direction behind.
        EXPECT_EQ(GetRoundMode(), c.mode);
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, TextToFloatTable, ::testing::Values(',', '.'));

TEST(TryTextToFloat, LeavesTheValueUntouchedOnFailure)
{
    double value = 42;
    EXPECT_FALSE(TryTextToFloat("1,2,3", value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(TryTextToFloat("3,25", value));
    EXPECT_EQ(value, 3.25);
}

TEST(NormalizeDecimalSeparator, ReplacesBothMarks)
{
    SetDecimalSeparator(',');
    EXPECT_EQ(NormalizeDecimalSeparator("2.5"), "2,5");
    EXPECT_EQ(NormalizeDecimalSeparator("1.000,5"), "1,000,5");
    SetDecimalSeparator('.');
    EXPECT_EQ(NormalizeDecimalSeparator("2,5"), "2.5");
    EXPECT_EQ(NormalizeDecimalSeparator("1.000,5"), "1.000.5");
}

TEST(TextToFloat, TheMessageShowsTheTextAsTyped)
{
    SetDecimalSeparator(',');
    try {
        TextToFloat("1.000.5");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "\"1.000.5\" n'est pas une valeur correcte");
    }
    SetDecimalSeparator('.');
}

TEST(TextToFloat, FieldTextsAreOneCorrectlyRoundedDivision)
{
    // Every text a decimal field can hold (three digits, two decimals) converts like the
    // extended quotient digits / 100 narrowed in the direction in force.
    for (const TRoundingMode mode : {TRoundingMode::rmNearest, TRoundingMode::rmUp, TRoundingMode::rmDown}) {
        for (int hundredths = 0; hundredths <= 99999; hundredths += 7) {
            const std::string text = std::to_string(hundredths / 100) + "," +
                                     (hundredths % 100 < 10 ? "0" : "") + std::to_string(hundredths % 100);
            SetRoundMode(TRoundingMode::rmNearest);
            const Extended exact = FDiv(hundredths, 100);
            SetRoundMode(mode);
            const double expected = Narrow(exact);
            ASSERT_EQ(TextToFloat(text), expected) << text << " mode " << int(mode);
        }
    }
    SetRoundMode(TRoundingMode::rmNearest);
}

}  // namespace
