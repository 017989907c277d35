// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The wallpaper calculation, without any window: from the five field texts to the strips the
// walls need, the whole strips one roll gives and the rolls to buy.
#pragma once

#include <cstdint>
#include <string>

namespace wallpaper_rolls {

// The field texts, lengths in metres.
struct TWallpaperTexts {
    std::string wallLength;        // total length of the walls to cover
    std::string wallHeight;
    std::string patternAllowance;  // added to every strip to match the pattern; may be 0
    std::string rollLength;
    std::string rollWidth;
};

struct TWallpaperCounts {
    std::int32_t strips;          // strips (lés) the walls need, rounded up
    std::int32_t stripsPerRoll;   // whole strips one roll gives, rounded down
    std::int32_t rolls;           // rolls to buy, rounded up
    bool operator==(const TWallpaperCounts&) const = default;
};

// The trimming allowance added to every strip, in metres.
inline constexpr double kTrimAllowance = 0.06;

// The three counts for the texts. The texts are read to nearest whatever direction an earlier
// calculation left, so the same texts always give the same counts; the direction is left upward.
// A text that is no number raises EConvertError and leaves the direction as it was; a roll width
// of 0 or a roll shorter than one strip raises EZeroDivide (EInvalidOp with a zero wall length);
// a count beyond 32 bits (pasted, absurd lengths) raises EInvalidOp.
TWallpaperCounts WallpaperCounts(const TWallpaperTexts& texts);

// The three sentences for the counts, joined by one "\r".
std::string WallpaperSentences(const TWallpaperCounts& counts);

// The result text for the texts: WallpaperSentences of WallpaperCounts.
std::string WallpaperResultText(const TWallpaperTexts& texts);

}  // namespace wallpaper_rolls
