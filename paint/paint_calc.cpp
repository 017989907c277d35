// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "paint/paint_calc.h"

#include "calcframe/core/convertisseurs_utils.h"
#include "common/core/fpenv.h"

namespace paint {

namespace {

using korvane::Extended;

// The quantity q, in litres before rounding, to the sentence.
std::string LitresText(Extended q)
{
    // Rounding up under the upward direction; a count beyond 32 bits (pasted, absurd values) is
    // refused rather than wrapped.
    const std::int32_t n = korvane::CheckedInt32(korvane::Round(q));
    if (n == 1)
        return "Vous avez besoin d'un litre de peinture.";
    return korvane::Format("Vous avez besoin de %d litres de peinture.", {n});
}

// Coats, yield and support factor applied to the area to cover; the coats and the yield are
// read here, after the area, so that a bad text is reported in the order the fields are read.
Extended ByCoatsYieldAndSupport(Extended area, const TPaintFields& fields, std::int32_t supportFactor)
{
    using namespace korvane;
    Extended q = FMul(TextToFloat(fields.coats), area);
    q = FDiv(q, TextToFloat(fields.yield));
    return FMul(q, supportFactor);
}

std::string WallText(const TPaintFields& fields, std::int32_t supportFactor)
{
    using namespace korvane;
    // Read under the direction in force, both alike: equal texts compare equal.
    const double openings = TextToFloat(fields.openings);
    const double surface = TextToFloat(fields.surface);
    if (!(surface > openings))
        return kOpeningsTooLarge;

    // Only a quantity actually computed switches the direction; it stays upward afterwards.
    SetRoundMode(TRoundingMode::rmUp);
    const double surfaceUp = TextToFloat(fields.surface);
    const double openingsUp = TextToFloat(fields.openings);
    // No tolerance: a difference a hair above a whole number takes the next litre.
    const Extended net = FSub(surfaceUp, openingsUp);
    return LitresText(ByCoatsYieldAndSupport(net, fields, supportFactor));
}

std::string CeilingText(const TPaintFields& fields, std::int32_t supportFactor)
{
    using namespace korvane;
    SetRoundMode(TRoundingMode::rmUp);
    const double surface = TextToFloat(fields.surface);
    return LitresText(ByCoatsYieldAndSupport(surface, fields, supportFactor));
}

}  // namespace

std::string PaintResultText(TVariant variant, const TPaintFields& fields, std::int32_t supportFactor)
{
    return variant == TVariant::Wall ? WallText(fields, supportFactor) : CeilingText(fields, supportFactor);
}

}  // namespace paint
