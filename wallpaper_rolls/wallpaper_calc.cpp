// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wallpaper_rolls/wallpaper_calc.h"

#include "calcframe/core/convertisseurs_utils.h"
#include "common/core/fpenv.h"

namespace wallpaper_rolls {

using korvane::Extended;
using korvane::TRoundingMode;

namespace {

struct Lengths {
    double wallLength;
    double wallHeight;
    double patternAllowance;
    double rollWidth;
    double rollLength;
};

// Reads the fields to nearest. Without this, a click after the first would read them upward
// (the direction the previous click left) and texts such as 2,44 or 5,3, whose quotients lie a
// few units of the last place from a whole number, would give other counts than at first.
Lengths ReadLengths(const TWallpaperTexts& texts)
{
    using korvane::TextToFloat;
    const TRoundingMode previous = korvane::SetRoundMode(TRoundingMode::rmNearest);
    try {
        Lengths l{};
        // In this order: the first text that is no number is the one reported.
        l.wallLength = TextToFloat(texts.wallLength);
        l.wallHeight = TextToFloat(texts.wallHeight);
        l.patternAllowance = TextToFloat(texts.patternAllowance);
        l.rollWidth = TextToFloat(texts.rollWidth);
        l.rollLength = TextToFloat(texts.rollLength);
        return l;
    } catch (...) {
        // Nothing was calculated: leave the direction as the user's last calculation left it.
        korvane::SetRoundMode(previous);
        throw;
    }
}

std::int32_t CountOf(Extended quotient)
{
    return korvane::CheckedInt32(korvane::Round(quotient));
}

}  // namespace

TWallpaperCounts WallpaperCounts(const TWallpaperTexts& texts)
{
    using namespace korvane;
    const Lengths l = ReadLengths(texts);
    TWallpaperCounts c{};

    // A started strip is a whole strip to hang.
    SetRoundMode(TRoundingMode::rmUp);
    c.strips = CountOf(FDiv(l.wallLength, l.rollWidth));

    // Only whole strips can be cut from a roll: the strip is never taken shorter than it is.
    SetRoundMode(TRoundingMode::rmDown);
    const Extended strip = FAdd(FAdd(l.wallHeight, kTrimAllowance), l.patternAllowance);
    c.stripsPerRoll = CountOf(FDiv(l.rollLength, strip));

    // A started roll is a roll to buy; the direction stays upward after the click.
    SetRoundMode(TRoundingMode::rmUp);
    c.rolls = CountOf(FDiv(Extended(c.strips), Extended(c.stripsPerRoll)));
    return c;
}

std::string WallpaperSentences(const TWallpaperCounts& counts)
{
    using korvane::CountSentence;
    return CountSentence(counts.strips, "Vous n'avez besoin d'aucun lé (bande).", "Vous avez besoin d'un lé (bande).",
                    "Vous avez besoin de %d lés (bandes).") +
           "\r" +
           CountSentence(counts.stripsPerRoll, "Vous ne pouvez faire aucun lé (bande) par rouleau.",
                    "Vous pouvez faire un lé (bande) par rouleau.",
                    "Vous pouvez faire %d lés (bandes) par rouleau.") +
           "\r" +
           CountSentence(counts.rolls, "Il ne vous faudra donc aucun rouleau de papier peint.",
                    "Il vous faudra donc un rouleau de papier peint.",
                    "Il vous faudra donc %d rouleaux de papier peint.");
}

std::string WallpaperResultText(const TWallpaperTexts& texts)
{
    return WallpaperSentences(WallpaperCounts(texts));
}

}  // namespace wallpaper_rolls
