// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wallpaper_rolls/wallpaper_calc.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/core/errors.h"
#include "common/core/fpenv.h"
#include "tests/support/calculation_test.h"

namespace wallpaper_rolls {
void PrintTo(const TWallpaperCounts& c, std::ostream* os)
{
    *os << c.strips << " strips, " << c.stripsPerRoll << " per roll, " << c.rolls << " rolls";
}
}  // namespace wallpaper_rolls

using namespace wallpaper_rolls;
using namespace korvane;

namespace {

using WallpaperCalc = korvane_test::CalculationTest;

// The texts of the window at start: walls 10 m × 2,5 m, no allowance, rolls 10 m × 0,53 m.
TWallpaperTexts Initial()
{
    return {"10", "2,5", "0", "10", "0,53"};
}

struct CountCase {
    const char* name;
    TWallpaperTexts texts;
    TWallpaperCounts counts;
};

TEST_F(WallpaperCalc, CountsAreTheSameWhateverDirectionTheLastClickLeft)
{
    const CountCase table[] = {
        {"initial texts", Initial(), {19, 3, 7}},                             // 18,87 / 3,906 / 6,33
        {"one strip", {"0,53", "2,5", "0", "3", "0,53"}, {1, 1, 1}},          // L / RW exactly 1
        {"pattern allowance", {"10", "2,5", "0,84", "10", "0,53"}, {19, 2, 10}},  // strip 3,40 m
        // 2,44 + 0,06 lies just below 2,5: 10 m give 4 strips, not 3.
        {"walls 2,44 m high", {"10", "2,44", "0", "10", "0,53"}, {19, 4, 5}},
        {"walls 2.44 m high", {"10", "2.44", "0", "10", "0,53"}, {19, 4, 5}},
        // 5,3 / 0,53 lies just below 10.
        {"walls 5,3 m long", {"5,3", "2,5", "0", "10", "0,53"}, {10, 3, 4}},
        {"no wall", {"0,0", "2,5", "0", "10", "0,53"}, {0, 3, 0}},
        // The largest texts the fields admit.
        {"largest counts", {"999,99", "0", "0", "999,99", "0,01"}, {99999, 16666, 7}},
    };
    const TRoundingMode directions[] = {TRoundingMode::rmNearest, TRoundingMode::rmUp, TRoundingMode::rmDown,
                                        TRoundingMode::rmTruncate};
    for (const CountCase& c : table) {
        SCOPED_TRACE(c.name);
        for (TRoundingMode before : directions) {
            SetRoundMode(before);
            EXPECT_EQ(WallpaperCounts(c.texts), c.counts) << "after direction " << int(before);
            EXPECT_EQ(GetRoundMode(), TRoundingMode::rmUp);
        }
    }
}

TEST_F(WallpaperCalc, SentencesForNoneOneAndMany)
{
    const struct {
        TWallpaperCounts counts;
        const char* text;
    } table[] = {
        {{1, 1, 1},
         "Vous avez besoin d'un lé (bande).\r"
         "Vous pouvez faire un lé (bande) par rouleau.\r"
         "Il vous faudra donc un rouleau de papier peint."},
        {{2, 2, 2},
         "Vous avez besoin de 2 lés (bandes).\r"
         "Vous pouvez faire 2 lés (bandes) par rouleau.\r"
         "Il vous faudra donc 2 rouleaux de papier peint."},
        // No wall: no strip and no roll, never "one".
        {{0, 3, 0},
         "Vous n'avez besoin d'aucun lé (bande).\r"
         "Vous pouvez faire 3 lés (bandes) par rouleau.\r"
         "Il ne vous faudra donc aucun rouleau de papier peint."},
        {{0, 0, 0},
         "Vous n'avez besoin d'aucun lé (bande).\r"
         "Vous ne pouvez faire aucun lé (bande) par rouleau.\r"
         "Il ne vous faudra donc aucun rouleau de papier peint."},
        // A pasted negative length shows what it gives rather than "one".
        {{-18, 3, -6},
         "Vous avez besoin de -18 lés (bandes).\r"
         "Vous pouvez faire 3 lés (bandes) par rouleau.\r"
         "Il vous faudra donc -6 rouleaux de papier peint."},
    };
    for (const auto& c : table)
        EXPECT_EQ(WallpaperSentences(c.counts), c.text);

    EXPECT_EQ(WallpaperResultText(Initial()),
              "Vous avez besoin de 19 lés (bandes).\r"
              "Vous pouvez faire 3 lés (bandes) par rouleau.\r"
              "Il vous faudra donc 7 rouleaux de papier peint.");
    EXPECT_EQ(WallpaperResultText({"0,0", "2,5", "0", "10", "0,53"}), table[2].text);
}

TEST_F(WallpaperCalc, DivisionFaults)
{
    const struct {
        const char* name;
        TWallpaperTexts texts;
        const char* message;
    } table[] = {
        {"roll shorter than a strip", {"10", "2,5", "0", "2", "0,53"}, "Division par zéro en virgule flottante"},
        {"roll width 0", {"10", "2,5", "0", "10", "0,0"}, "Division par zéro en virgule flottante"},
        {"roll width and wall length 0", {"0,0", "2,5", "0", "10", "0,00"}, "Opération en virgule flottante incorrecte"},
        {"no wall, roll too short", {"0,0", "2,5", "0", "2", "0,53"}, "Opération en virgule flottante incorrecte"},
        {"roll length 0", {"10", "2,5", "0", "0,0", "0,53"}, "Division par zéro en virgule flottante"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        SetRoundMode(TRoundingMode::rmNearest);
        EXPECT_EQ(korvane_test::ErrorMessage<EMathError>([&] { WallpaperResultText(c.texts); }), c.message);
        // The direction the division ran under survives the fault, and the next click works.
        EXPECT_EQ(GetRoundMode(), TRoundingMode::rmUp);
        EXPECT_EQ(WallpaperCounts(Initial()), (TWallpaperCounts{19, 3, 7}));
    }
}

TEST_F(WallpaperCalc, TextsThatAreNoNumber)
{
    const struct {
        TWallpaperTexts texts;
        const char* message;
    } table[] = {
        {{"12a", "2,5", "0", "10", "0,53"}, "\"12a\" n'est pas une valeur correcte"},
        {{"10", "", "0", "10", "0,53"}, "\"\" n'est pas une valeur correcte"},
        {{"10", "2,5", "1.000,5", "10", "0,53"}, "\"1.000,5\" n'est pas une valeur correcte"},
        {{"10", "2,5", "0", "x", "0,53"}, "\"x\" n'est pas une valeur correcte"},
        // The roll width is read before the roll length: it is the one reported.
        {{"10", "2,5", "0", "x", "y"}, "\"y\" n'est pas une valeur correcte"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.message);
        SetRoundMode(TRoundingMode::rmDown);
        EXPECT_EQ(korvane_test::ErrorMessage<EConvertError>([&] { WallpaperResultText(c.texts); }), c.message);
        // Nothing was calculated: the direction is the one the last calculation left.
        EXPECT_EQ(GetRoundMode(), TRoundingMode::rmDown);
    }
}

TEST_F(WallpaperCalc, PastedLengthsBeyondTheCounts)
{
    // Far beyond what can be typed: refused, never a wrapped count.
    EXPECT_THROW(WallpaperCounts({"1e10", "2,5", "0", "10", "0,53"}), EInvalidOp);   // 1,9e10 strips
    EXPECT_THROW(WallpaperCounts({"10", "2,5", "0", "1e300", "0,53"}), EInvalidOp);  // beyond 64 bits
    EXPECT_THROW(WallpaperCounts({"1e400", "2,5", "0", "10", "0,53"}), EOverflow);
}

}  // namespace
