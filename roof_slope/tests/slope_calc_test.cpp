// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "roof_slope/slope_calc.h"

#include <gtest/gtest.h>

#include <string>

#include "calcframe/core/convertisseurs_utils.h"
#include "common/core/errors.h"
#include "common/core/fpenv.h"
#include "roof_slope/number_text.h"
#include "tests/support/calculation_test.h"

using roof_slope::ConvertSlope;
using roof_slope::GeneralNumberText;
using roof_slope::TMode;
using namespace korvane;

namespace {

using RoofSlope = korvane_test::CalculationTest;

std::string DegreesSentence(const std::string& degrees, const std::string& percent)
{
    return "Votre toit a une pente de " + degrees + " degrés, soit " + percent + " pourcents.";
}

std::string PercentSentence(const std::string& percent, const std::string& degrees)
{
    return "Votre toit a une pente de " + percent + " pourcents, soit " + degrees + " degrés.";
}

TEST_F(RoofSlope, ConvertsBothWays)
{
    struct Case {
        TMode mode;
        const char* input;
        const char* other;  // the other field's new text
        const char* first;  // the two values of the sentence
        const char* second;
    };
    const Case table[] = {
        {TMode::Degrees, "30", "57,74", "30,00", "57,74"},
        {TMode::Degrees, "45", "100", "45,00", "100,00"},
        {TMode::Degrees, "60", "173,21", "60,00", "173,21"},
        {TMode::Degrees, "0", "0", "0,00", "0,00"},
        {TMode::Degrees, "0,01", "0,02", "0,01", "0,02"},
        {TMode::Degrees, "89,99", "572957,79", "89,99", "572957,79"},
        {TMode::Degrees, "12.5", "22,17", "12,50", "22,17"},
        // A pasted angle a hair below 90: too many digits for the fixed form.
        {TMode::Degrees, "89,9999999999999", "5,76001079965464E16", "90,00", "57600107996546408,00"},
        // Beyond what typing allows (pasted, or a written value edited): no check, same formula.
        {TMode::Degrees, "120", "-173,21", "120,00", "-173,21"},
        {TMode::Degrees, "-30", "-57,74", "-30,00", "-57,74"},
        {TMode::Percent, "57,74", "30", "57,74", "30,00"},
        {TMode::Percent, "100", "45", "100,00", "45,00"},
        {TMode::Percent, "30", "16,7", "30,00", "16,70"},
        {TMode::Percent, "0", "0", "0,00", "0,00"},
        {TMode::Percent, "999,99", "84,29", "999,99", "84,29"},
        // What the degrees mode wrote for 89,99 converts back to it.
        {TMode::Percent, "572957,79", "89,99", "572957,79", "89,99"},
        {TMode::Percent, "-100", "-45", "-100,00", "-45,00"},
        {TMode::Percent, "5,76001079965464E16", "90", "57600107996546400,00", "90,00"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.input);
        const bool degrees = c.mode == TMode::Degrees;
        // The field the mode does not convert from holds something valid but unrelated.
        const auto result = degrees ? ConvertSlope(c.input, "1", c.mode) : ConvertSlope("1", c.input, c.mode);
        EXPECT_EQ(result.otherFieldText, c.other);
        EXPECT_EQ(result.resultText, degrees ? DegreesSentence(c.first, c.second) : PercentSentence(c.first, c.second));
    }
}

TEST_F(RoofSlope, EveryTypableAngleComesBackFromItsPercentage)
{
    // 0,00 to 89,99 degrees, all that typing allows: each is converted, and its percentage
    // converted back in the other mode gives the same angle.
    for (int hundredths = 0; hundredths < 9000; ++hundredths) {
        const std::string angle = GeneralNumberText(hundredths / 100.0);
        const std::string percent = ConvertSlope(angle, "0", TMode::Degrees).otherFieldText;
        ASSERT_EQ(ConvertSlope("0", percent, TMode::Percent).otherFieldText, angle) << "via " << percent;
    }
}

TEST_F(RoofSlope, EveryTypablePercentageConverts)
{
    // 0,00 to 999,99 percent: every one gives an angle from 0 to 84,29 degrees, never an error.
    double previous = -1;
    for (int hundredths = 0; hundredths < 100000; ++hundredths) {
        const std::string angle = ConvertSlope("0", GeneralNumberText(hundredths / 100.0), TMode::Percent).otherFieldText;
        const double value = TextToFloat(angle);
        ASSERT_GE(value, previous) << hundredths;  // a steeper roof never gives a smaller angle
        previous = value;
    }
    EXPECT_EQ(previous, 84.29);
}

TEST_F(RoofSlope, NonNumbersAndUnroundableSlopesRaise)
{
    // A non-number in either field stops the conversion, the degrees field reported first,
    // whatever the mode.
    struct Case {
        const char* degrees;
        const char* percent;
        TMode mode;
        const char* message;
    };
    const Case table[] = {
        {"12a", "57,74", TMode::Degrees, "\"12a\" n'est pas une valeur correcte"},
        {"30", "x", TMode::Degrees, "\"x\" n'est pas une valeur correcte"},
        {"30", "", TMode::Degrees, "\"\" n'est pas une valeur correcte"},
        {"1.000,5", "b", TMode::Percent, "\"1.000,5\" n'est pas une valeur correcte"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(korvane_test::ErrorMessage<EConvertError>([&] { ConvertSlope(c.degrees, c.percent, c.mode); }), c.message);
    }

    // The tangent at 90 degrees (and at its odd multiples) is too large to round to hundredths.
    for (const char* angle : {"90", "90,00", "270", "-90"}) {
        SCOPED_TRACE(angle);
        EXPECT_THROW(ConvertSlope(angle, "0", TMode::Degrees), EInvalidOp);
    }
    // Pasted values out of range: a reported error or a figure, never a crash. Just below 90
    // degrees the percentage is still finite but beyond the 64-bit whole number of the rounding.
    EXPECT_THROW(ConvertSlope("1e400", "0", TMode::Percent), EOverflow);
    EXPECT_THROW(ConvertSlope("89,99999999999999", "0", TMode::Degrees), EInvalidOp);
    EXPECT_EQ(ConvertSlope("0", "1e300", TMode::Percent).otherFieldText, "90");
    EXPECT_EQ(ConvertSlope("0", "-1e300", TMode::Percent).otherFieldText, "-90");
    EXPECT_NO_THROW(ConvertSlope("1e300", "0", TMode::Degrees));

    // The unit is usable afterwards, and the direction is still to nearest.
    EXPECT_EQ(GetRoundMode(), TRoundingMode::rmNearest);
    EXPECT_EQ(ConvertSlope("30", "0", TMode::Degrees).otherFieldText, "57,74");
}

TEST_F(RoofSlope, SentenceUsesTheLocaleSeparator)
{
    SetDecimalSeparator('.');
    const auto result = ConvertSlope("30", "0", TMode::Degrees);
    EXPECT_EQ(result.otherFieldText, "57.74");
    EXPECT_EQ(result.resultText, DegreesSentence("30.00", "57.74"));
}

TEST_F(RoofSlope, GeneralNumberText)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case table[] = {
        {100, "100"},
        {16.7, "16,7"},
        {57.74, "57,74"},
        {572957.79, "572957,79"},
        {-173.21, "-173,21"},
        {0, "0"},
        {-0.0, "0"},
        {0.01, "0,01"},
        {0.1 + 0.2, "0,3"},                                  // 15 digits hide the binary tail
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {0.0000001, "0,0000001"},                           // small values stay in fixed form
        {123456789012345.67, "123456789012346"},
        {999999999999999, "999999999999999"},
        {999999999999999.9, "1E15"},                        // 15 digits round it up to 10^15
        {1e15, "1E15"},
        {1.5e16, "1,5E16"},
        {-92233720368547758.0, "-9,22337203685478E16"},
    };
    for (const TRoundingMode mode : {TRoundingMode::rmNearest, TRoundingMode::rmUp, TRoundingMode::rmDown,
                                     TRoundingMode::rmTruncate}) {
        SetRoundMode(mode);
        for (const Case& c : table) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(GeneralNumberText(c.value), c.text) << "direction " << static_cast<int>(mode);
        }
    }
    SetRoundMode(TRoundingMode::rmNearest);
    SetDecimalSeparator('.');
    EXPECT_EQ(GeneralNumberText(16.7), "16.7");
    EXPECT_EQ(GeneralNumberText(1.5e16), "1.5E16");
}

}  // namespace
