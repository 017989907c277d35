// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "floor_tiles/tiles_calc.h"

#include <gtest/gtest.h>

#include <string>

#include "common/core/errors.h"
#include "common/core/fpenv.h"
#include "tests/support/calculation_test.h"

using floor_tiles::TilesResultText;
using floor_tiles::TTileFields;
using namespace korvane;

namespace {

using TilesCalc = korvane_test::CalculationTest;

struct Case {
    TTileFields fields;  // surface, tile length, tile width, tiles per pack
    const char* text;
};

TEST_F(TilesCalc, CountsAndSentences)
{
    const Case table[] = {
        {{"10", "0,5", "0,25", "10"}, "Vous avez besoin de 80 dalles.\rIl vous faudra donc 8 paquets de dalles."},
        {{"10", "0,3", "0,3", "10"}, "Vous avez besoin de 112 dalles.\rIl vous faudra donc 12 paquets de dalles."},
        // Exactly one pack's worth, then one tile more.
        {{"1,25", "0,5", "0,25", "10"}, "Vous avez besoin de 10 dalles.\rIl vous faudra donc un paquet de dalles."},
        {{"1,3", "0,5", "0,25", "10"}, "Vous avez besoin de 11 dalles.\rIl vous faudra donc 2 paquets de dalles."},
        {{"10", "0,5", "0,25", "80"}, "Vous avez besoin de 80 dalles.\rIl vous faudra donc un paquet de dalles."},
        {{"10", "0,5", "0,25", "79"}, "Vous avez besoin de 80 dalles.\rIl vous faudra donc 2 paquets de dalles."},
        {{"0,12", "0,5", "0,25", "10"}, "Vous avez besoin d'une dalle.\rIl vous faudra donc un paquet de dalles."},
        {{"0,25", "0,5", "0,25", "10"}, "Vous avez besoin de 2 dalles.\rIl vous faudra donc un paquet de dalles."},
        {{"0,0", "0,5", "0,25", "10"}, "Vous n'avez besoin d'aucune dalle.\rIl ne vous faudra donc aucun paquet de dalles."},
        // Quotients that land a few units of the last place above a whole number, read to
        // nearest: one tile more.
        {{"1,8", "0,6", "0,3", "10"}, "Vous avez besoin de 11 dalles.\rIl vous faudra donc 2 paquets de dalles."},
        {{"2,7", "0,3", "0,3", "10"}, "Vous avez besoin de 31 dalles.\rIl vous faudra donc 4 paquets de dalles."},
        // The largest surface over the smallest tiles, one to a pack.
        {{"999,99", "0,01", "0,01", "1"},
         "Vous avez besoin de 9999900 dalles.\rIl vous faudra donc 9999900 paquets de dalles."},
        // A pasted negative surface: the counts are written out, never passed off as one.
        {{"-2,5", "0,5", "0,25", "10"}, "Vous avez besoin de -20 dalles.\rIl vous faudra donc -2 paquets de dalles."},
        // "." as decimal mark; a pasted pack size keeps its whole part.
        {{"1.25", "0.5", "0.25", "10,9"}, "Vous avez besoin de 10 dalles.\rIl vous faudra donc un paquet de dalles."},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.fields.surface + " / " + c.fields.tileLength + " x " + c.fields.tileWidth + " / " +
                     c.fields.tilesPerPack);
        EXPECT_EQ(TilesResultText(c.fields), c.text);
        // Left upward, the next click reads the same texts the same way.
        EXPECT_EQ(GetRoundMode(), TRoundingMode::rmUp);
        EXPECT_EQ(TilesResultText(c.fields), c.text);
    }
}

struct ErrorCase {
    TTileFields fields;
    const char* message;
    TRoundingMode left;  // the direction after the error
};

TEST_F(TilesCalc, ErrorsAndTheDirectionTheyLeave)
{
    constexpr auto kNearest = TRoundingMode::rmNearest;
    constexpr auto kUp = TRoundingMode::rmUp;
    const ErrorCase table[] = {
        // The first text read is named: surface, width, length, then tiles per pack.
        {{"1a", "b", "c", "d"}, "\"1a\" n'est pas une valeur correcte", kNearest},
        {{"10", "b", "c", "d"}, "\"c\" n'est pas une valeur correcte", kNearest},
        {{"10", "b", "0,25", "d"}, "\"b\" n'est pas une valeur correcte", kNearest},
        {{"10", "0,5", "0,25", "1.0,5"}, "\"1.0,5\" n'est pas une valeur correcte", kNearest},
        {{"10", "0,5", "0,25", ""}, "\"\" n'est pas une valeur correcte", kNearest},
        // A zero side or zero pack size; with a zero dividend the quotient is undefined.
        {{"10", "0,0", "0,25", "10"}, "Division par zéro en virgule flottante", kUp},
        {{"10", "0,5", "0,0", "10"}, "Division par zéro en virgule flottante", kUp},
        {{"10", "0,5", "0,25", "00"}, "Division par zéro en virgule flottante", kUp},
        {{"0,0", "0,5", "0,0", "10"}, "Opération en virgule flottante incorrecte", kUp},
        {{"0,0", "0,5", "0,25", "0"}, "Opération en virgule flottante incorrecte", kUp},
        // Pasted values far beyond what can be typed: refused, never a wrapped count.
        {{"1e400", "0,5", "0,25", "10"}, "Débordement en virgule flottante", kNearest},
        {{"10", "0,5", "0,25", "4294967306"}, "Opération en virgule flottante incorrecte", kNearest},
        {{"1e9", "0,5", "0,25", "10"}, "Opération en virgule flottante incorrecte", kUp},
        {{"1e300", "0,5", "0,25", "10"}, "Opération en virgule flottante incorrecte", kUp},
    };
    for (const ErrorCase& c : table) {
        SCOPED_TRACE(c.fields.surface + " / " + c.fields.tileLength + " x " + c.fields.tileWidth + " / " +
                     c.fields.tilesPerPack);
        SetRoundMode(TRoundingMode::rmUp);  // as a previous click leaves it
        EXPECT_EQ(korvane_test::ErrorMessage<Exception>([&] { TilesResultText(c.fields); }), c.message);
        EXPECT_EQ(GetRoundMode(), c.left);
    }
}

}  // namespace
