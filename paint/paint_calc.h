// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The paint calculation, without any window: from the field texts and the support factor to the
// whole number of litres to buy, as the result text.
#pragma once

#include <cstdint>
#include <string>

namespace paint {

// The two programs built from this source: a wall, with its doors and windows deducted, or a
// ceiling, which has none.
enum class TVariant { Wall, Ceiling };

// The texts of the entry fields. openings is read by the wall only.
struct TPaintFields {
    std::string surface;
    std::string openings;
    std::string coats;
    std::string yield;
};

// Shown instead of a quantity when the doors and windows cover the whole wall or more.
inline constexpr const char* kOpeningsTooLarge =
    "Erreur : La surface des fenêtres et portes ne peut pas être supérieure à la surface à peindre.";

// The litres for (surface − openings) × coats ÷ yield × support factor, rounded up to a whole
// number, as a sentence. Every read and every operation after the switch to the upward
// direction rounds upward in extended precision, and the direction stays upward afterwards.
//
// The wall reads the openings and then the surface under the direction in force and compares
// them first: openings not smaller than the surface give kOpeningsTooLarge with the direction
// untouched. The ceiling switches upward before anything else.
//
// A text that is no number raises EConvertError for the first field read; a yield of zero
// raises EZeroDivide (EInvalidOp when the dividend is zero as well); a count beyond 32 bits,
// which only pasted text can bring, raises EInvalidOp.
std::string PaintResultText(TVariant variant, const TPaintFields& fields, std::int32_t supportFactor);

}  // namespace paint
