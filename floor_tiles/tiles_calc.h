// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tile calculation, without any window: from the four field texts to the result text.
#pragma once

#include <string>

namespace floor_tiles {

// The texts of the four entry fields, as typed.
struct TTileFields {
    std::string surface;         // m² to cover
    std::string tileLength;     // m
    std::string tileWidth;      // m
    std::string tilesPerPack;  // whole part taken
};

// The tiles needed for the surface and the packs to buy, each rounded up to a whole count, as
// two sentences joined by one "\r". The texts are converted to nearest at every call, so the same
// texts always give the same counts; the counts are formed upward and the direction is left
// upward.
//
// Errors: a text that is no number raises EConvertError for the first one read (surface, then
// width, then length, then tiles per pack), with the direction left to nearest; a zero tile side
// or zero tiles per pack raises EZeroDivide, or EInvalidOp when the dividend is zero as well; a
// count beyond 32 bits (pasted, absurd values) raises EInvalidOp.
std::string TilesResultText(const TTileFields& fields);

}  // namespace floor_tiles
