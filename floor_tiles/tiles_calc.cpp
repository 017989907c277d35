// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "floor_tiles/tiles_calc.h"

#include <cstdint>

#include "calcframe/core/convertisseurs_utils.h"
#include "common/core/fpenv.h"

namespace floor_tiles {

std::string TilesResultText(const TTileFields& fields)
{
    using namespace korvane;

    // The direction a previous click left upward would narrow some texts to the double above
    // their value and, for quotients within a few units of a whole number, change the counts
    // from one click to the next: the texts are always read to nearest.
    SetRoundMode(TRoundingMode::rmNearest);
    const double surface = TextToFloat(fields.surface);
    const double width = TextToFloat(fields.tileWidth);
    const double length = TextToFloat(fields.tileLength);
    // A pasted count beyond 32 bits is refused rather than wrapped to some small number.
    const std::int32_t perPack = CheckedInt32(Trunc(TextToFloat(fields.tilesPerPack)));

    // Any fraction of a tile or of a pack, however small, needs a whole one more; the direction
    // stays upward after the click.
    SetRoundMode(TRoundingMode::rmUp);
    const std::int32_t tiles = CheckedInt32(Round(FDiv(surface, FMul(width, length))));
    const std::int32_t packs = CheckedInt32(Round(FDiv(tiles, perPack)));

    // Sentences of their own for 0 and 1; any other count (a pasted negative surface included) is
    // written out rather than passed off as "one".
    return CountSentence(tiles, "Vous n'avez besoin d'aucune dalle.", "Vous avez besoin d'une dalle.",
                         "Vous avez besoin de %d dalles.") +
           "\r" +
           CountSentence(packs, "Il ne vous faudra donc aucun paquet de dalles.",
                         "Il vous faudra donc un paquet de dalles.", "Il vous faudra donc %d paquets de dalles.");
}

}  // namespace floor_tiles
