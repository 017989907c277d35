// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "paint/paint_calc.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/core/errors.h"
#include "common/core/fpenv.h"
#include "tests/support/calculation_test.h"

using namespace korvane;
using paint::PaintResultText;
using paint::TPaintFields;
using paint::TVariant;

namespace {

const std::string kOne = "Vous avez besoin d'un litre de peinture.";
const std::string kTooLarge = paint::kOpeningsTooLarge;

std::string Litres(int n)
{
    return "Vous avez besoin de " + std::to_string(n) + " litres de peinture.";
}

using PaintCalc = korvane_test::CalculationTest;

// One row for both programs: the ceiling ignores the openings.
struct Case {
    const char* what;
    TPaintFields fields;  // surface, openings, coats, yield
    int factor;
    std::string wall;
    std::string ceiling;
};

TEST_F(PaintCalc, LitresOfBothPrograms)
{
    const Case table[] = {
        {"defaults", {"15", "2,5", "1", "10"}, 1, Litres(2), Litres(2)},
        {"defaults on breeze block", {"15", "2,5", "1", "10"}, 3, Litres(4), Litres(5)},
        {"exactly one litre", {"10", "0", "1", "10"}, 1, kOne, kOne},
        {"1,01 takes the next litre", {"10,1", "0", "1", "10"}, 1, Litres(2), Litres(2)},
        // The doubles of 1,1 and 0,1 lie above the decimals by different amounts: the difference
        // lies just above 1. The same with 3,3 and 0,3 after dividing by 3.
        {"1,1 less 0,1", {"1,1", "0,1", "1", "1"}, 1, Litres(2), Litres(2)},
        {"3,3 less 0,3, yield 3", {"3,3", "0,3", "1", "3"}, 1, Litres(2), Litres(2)},
        // A quotient a decimal whole number that comes out a hair above it.
        {"0,3 by a yield of 0,1", {"0,3", "0", "1", "0,1"}, 1, Litres(4), Litres(4)},
        {"20 m², 2 coats, rough-cast", {"20", "0", "2", "10"}, 2, Litres(8), Litres(8)},
        {"equal surfaces", {"2,5", "2,5", "1", "10"}, 1, kTooLarge, kOne},
        {"openings larger", {"2", "3", "1", "10"}, 1, kTooLarge, kOne},
        {"zero surface", {"0,0", "0", "1", "10"}, 1, kTooLarge, Litres(0)},
        {"zero coats", {"15", "2,5", "00", "10"}, 1, Litres(0), Litres(0)},
        {"the largest typed inputs", {"999,99", "0", "999", "0,01"}, 3, Litres(299697003), Litres(299697003)},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        const std::pair<TVariant, std::string> runs[] = {{TVariant::Wall, c.wall}, {TVariant::Ceiling, c.ceiling}};
        for (const auto& [variant, expected] : runs) {
            SetRoundMode(TRoundingMode::rmNearest);
            EXPECT_EQ(PaintResultText(variant, c.fields, c.factor), expected);
            // A second click, under the direction the first one left, gives the same answer.
            EXPECT_EQ(PaintResultText(variant, c.fields, c.factor), expected);
        }
    }
}

TEST_F(PaintCalc, TheWallSwitchesUpwardOnlyWhenItComputes)
{
    EXPECT_EQ(PaintResultText(TVariant::Wall, {"2,5", "2,5", "1", "10"}, 1), kTooLarge);
    EXPECT_EQ(GetRoundMode(), TRoundingMode::rmNearest);
    EXPECT_EQ(PaintResultText(TVariant::Wall, {"15", "2,5", "1", "10"}, 1), Litres(2));
    EXPECT_EQ(GetRoundMode(), TRoundingMode::rmUp);
    // Once upward, the test reads both surfaces upward alike: equal texts still compare equal.
    EXPECT_EQ(PaintResultText(TVariant::Wall, {"1,2", "1,20", "1", "10"}, 1), kTooLarge);
    EXPECT_EQ(GetRoundMode(), TRoundingMode::rmUp);

    SetRoundMode(TRoundingMode::rmNearest);
    EXPECT_EQ(PaintResultText(TVariant::Ceiling, {"15", "", "1", "10"}, 1), Litres(2));
    EXPECT_EQ(GetRoundMode(), TRoundingMode::rmUp);
}

// The first field read is the one reported: the wall reads openings, surface, coats, yield; the
// ceiling surface, coats, yield.
TEST_F(PaintCalc, TheFirstFieldReadIsTheOneReported)
{
    struct Row {
        TVariant variant;
        TPaintFields fields;
        const char* reported;
        TRoundingMode after;
    };
    const Row table[] = {
        {TVariant::Wall, {"1a", "2b", "3c", "4d"}, "\"2b\" n'est pas une valeur correcte", TRoundingMode::rmNearest},
        {TVariant::Wall, {"1a", "2", "3c", "4d"}, "\"1a\" n'est pas une valeur correcte", TRoundingMode::rmNearest},
        {TVariant::Wall, {"15", "2", "3c", "4d"}, "\"3c\" n'est pas une valeur correcte", TRoundingMode::rmUp},
        {TVariant::Wall, {"15", "2", "3", "4.d"}, "\"4.d\" n'est pas une valeur correcte", TRoundingMode::rmUp},
        {TVariant::Ceiling, {"1a", "2b", "3c", "4d"}, "\"1a\" n'est pas une valeur correcte", TRoundingMode::rmUp},
        {TVariant::Ceiling, {"15", "2b", "3c", "4d"}, "\"3c\" n'est pas une valeur correcte", TRoundingMode::rmUp},
        {TVariant::Ceiling, {"15", "2b", "3", ""}, "\"\" n'est pas une valeur correcte", TRoundingMode::rmUp},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.reported);
        SetRoundMode(TRoundingMode::rmNearest);
        EXPECT_EQ(korvane_test::ErrorMessage<EConvertError>([&] { PaintResultText(r.variant, r.fields, 1); }), r.reported);
        EXPECT_EQ(GetRoundMode(), r.after);
    }
}

TEST_F(PaintCalc, AZeroYieldIsAFloatingPointErrorAndTheDirectionStaysUpward)
{
    struct Row {
        TVariant variant;
        TPaintFields fields;
        const char* message;
    };
    const Row table[] = {
        {TVariant::Wall, {"15", "2,5", "1", "0,0"}, "Division par zéro en virgule flottante"},
        {TVariant::Ceiling, {"15", "", "1", "00"}, "Division par zéro en virgule flottante"},
        {TVariant::Wall, {"15", "2,5", "00", "0,0"}, "Opération en virgule flottante incorrecte"},
        {TVariant::Ceiling, {"15", "", "00", "0,0"}, "Opération en virgule flottante incorrecte"},
        {TVariant::Ceiling, {"0,0", "", "1", "0,0"}, "Opération en virgule flottante incorrecte"},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.message);
        SetRoundMode(TRoundingMode::rmNearest);
        EXPECT_EQ(korvane_test::ErrorMessage<EMathError>([&] { PaintResultText(r.variant, r.fields, 2); }), r.message);
        EXPECT_EQ(GetRoundMode(), TRoundingMode::rmUp);
        // The unit is usable afterwards: the next calculation gives its plain answer.
        EXPECT_EQ(PaintResultText(r.variant, {"15", "2,5", "1", "10"}, 1), Litres(2));
    }
}

// Only pasted text brings such values: refused, never a wrapped or undefined count.
TEST_F(PaintCalc, CountsBeyondThirtyTwoBitsAreRefused)
{
    for (const TVariant variant : {TVariant::Wall, TVariant::Ceiling}) {
        EXPECT_THROW(PaintResultText(variant, {"3e9", "0", "1", "1"}, 1), EInvalidOp);
        EXPECT_THROW(PaintResultText(variant, {"1e300", "0", "1e300", "1"}, 1), EInvalidOp);
        EXPECT_EQ(PaintResultText(variant, {"2147483647", "0", "1", "1"}, 1), Litres(2147483647));
    }
}

}  // namespace
