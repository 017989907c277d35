// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Print-to-fit geometry: the window image drawn from the top-left corner of the printable page
// at the largest size that keeps its proportions.
#pragma once

#include <cstdint>

namespace korvane {

struct PrintSize {
    std::int64_t width;
    std::int64_t height;
    bool operator==(const PrintSize&) const = default;
};

// a × b ÷ c with the product formed exactly and the quotient rounded to the nearest whole number
// (halves away from zero); all three are positive pixel counts.
constexpr std::int64_t MulDivRounded(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return (2 * a * b + c) / (2 * c);
}

constexpr PrintSize PrintToFitSize(std::int64_t imageWidth, std::int64_t imageHeight,
                                   std::int64_t pageWidth, std::int64_t pageHeight)
{
    const std::int64_t width = MulDivRounded(imageWidth, pageHeight, imageHeight);
    if (width < pageWidth)
        return {width, pageHeight};
    return {pageWidth, MulDivRounded(imageHeight, pageWidth, imageWidth)};
}

}  // namespace korvane
