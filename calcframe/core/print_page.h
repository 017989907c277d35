// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The page a print queue lays out by default, worked out from what the print system says about the
// destination: the user's own options for it first (an instance's included), then the queue's
// default medium by name, then its default medium as a size. No print system and no window here:
// the caller gathers the facts and draws on the page.
//
// Lengths are in hundredths of millimetres, the print system's own unit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane {

// A medium as fed into the printer (portrait: width across the feed, length along it) and the
// margins of its printable area on it.
struct PrintMedium {
    std::string name;  // "na_letter_8.5x11in", "na_letter_8.5x11in_borderless", may be empty
    int width = 0;
    int length = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;

    bool Borderless() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    bool operator==(const PrintMedium&) const = default;
};

// How the content is turned on the medium, with the print system's values.
enum class PrintOrientation {
    Portrait = 3,
    Landscape = 4,         // the content turned a quarter turn anticlockwise
    ReverseLandscape = 5,  // a quarter turn clockwise
    ReversePortrait = 6,   // a half turn
};

// What the print system says about one destination.
struct PrintDestination {
    // The destination's options as the print system hands them over: the user's (lpoptions,
    // their instance's included) merged over the queue's. "media", "PageSize", "PageRegion",
    // "orientation-requested" and "landscape" shape the page.
    std::vector<std::pair<std::string, std::string>> options;
    // The queue's default medium by name, PWG ("na_letter_8.5x11in") or PPD ("Letter"); empty
    // when the queue names none.
    std::string mediaDefault;
    // The queue's default medium as a size with margins, when it reports one.
    std::optional<PrintMedium> mediaColDefault;
    // Every medium the queue offers, borderless ones included.
    std::vector<PrintMedium> media;
    // The queue's default orientation (3 to 6), 0 when it reports none.
    int orientationDefault = 0;
};

// The page to draw on.
struct PrintPage {
    PrintMedium medium;  // as fed, with its margins
    PrintOrientation orientation = PrintOrientation::Portrait;
    // Nothing said what size the page is: A4 without margins was taken.
    bool guessed = false;

    // The page as the content sees it: the medium turned by the orientation, and the margins of
    // the printable area on each side of the content.
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool HasPrintableArea() const { return width - left - right > 0 && height - top - bottom > 0; }
};

// The size of a medium by its PWG name (self-describing: "na_letter_8.5x11in",
// "custom_card_100x150mm") or one of the common PPD names ("A4", "Letter", "Legal"), as
// {width, length}; nothing for a name it does not know.
std::optional<std::pair<int, int>> MediumSize(std::string_view name);

// The page the destination prints on by default.
PrintPage PageForDestination(const PrintDestination& destination);

}  // namespace korvane
