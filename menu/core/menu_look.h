// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The suite's menu as it looks: where its heading and buttons lie on the stage and their
// colours, the part a designer changes. The movie writer draws the menu from these; the player
// page's focus ring takes its colour from here when the build writes the page; the tests and the
// benchmarks that look for the menu on a screen read them here too.
#pragma once

#include <algorithm>
#include <cstdint>

namespace menu::look {

struct Colour {
    std::uint8_t r, g, b;
    // As 0xRRGGBB, the way a screen's pixels read.
    constexpr std::uint32_t Rgb() const { return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b; }
};

struct Box {  // stage pixels
    int x, y, width, height;
};

// Layout, in stage pixels (800 x 600, the launcher window's default size):
//   heading      TITLE in 32 px type, centred across the stage on y = 60; a
//                64 x 4 rule centred under it at y = 96
//   calculators  the n = ITEMs - 1 first items: 330 x 90 buttons in two
//                columns with left edges x = 55 and 415, row r's top at
//                y = 140 + 120 r; an odd last one is centred across both
//                columns. More than three rows share the same band, 140 to
//                470, with a row pitch of 360 / rows and 30 px between rows;
//                ten calculators (five rows of 42 px buttons) is the most.
//   quit         the last item: 150 x 50 at (595, 510), right-aligned with the
//                grid and set apart below it
// So with six calculators the centres are x = 220 | 580 by y = 185 | 305 | 425
// (row by row, left first), and the quit button's is (670, 535).
constexpr int kStageWidth = 800;
constexpr int kStageHeight = 600;
constexpr int kHeadingCentreY = 60;
constexpr Box kRule{368, 96, 64, 4};
constexpr int kGridLeft = 55;
constexpr int kGridTop = 140;
constexpr int kGridBand = 360;  // 140 to 470 plus one row gap
constexpr int kColumnPitch = 360;
constexpr int kButtonWidth = 330;
constexpr int kRowGap = 30;
constexpr int kMaxRowPitch = 120;
constexpr int kMinButtonHeight = 42;  // a 24 px line and its gutters, with air
constexpr Box kQuitBox{595, 510, 150, 50};
constexpr int kHeadingPx = 32;
constexpr int kCalculatorLabelPx = 24;
constexpr int kQuitLabelPx = 20;
constexpr int kButtonLinePx = 2;

constexpr int RowCount(int calculators)
{
    return (calculators + 1) / 2;
}

constexpr int RowPitch(int calculators)
{
    const int rows = RowCount(calculators);
    return rows == 0 ? kMaxRowPitch : std::min(kMaxRowPitch, kGridBand / rows);
}

// Whether that many calculator buttons (the items but the last) fit the grid: ten at most.
constexpr bool LayoutFits(int calculators)
{
    return RowPitch(calculators) - kRowGap >= kMinButtonHeight;
}

// The box of calculator button `index` of `calculators`.
constexpr Box CalculatorBox(int index, int calculators)
{
    const int pitch = RowPitch(calculators);
    const int row = index / 2;
    const bool aloneInRow = index == calculators - 1 && calculators % 2 == 1;
    const int x = aloneInRow ? kGridLeft + kColumnPitch / 2 : kGridLeft + (index % 2) * kColumnPitch;
    return {x, kGridTop + row * pitch, kButtonWidth, pitch - kRowGap};
}

struct ButtonLook {
    Colour fill[3];  // Up, Over (the mouse on it), Down
    Colour line[3];
    Colour text;
    int radiusPx;
};

// Solid, calm colours with strong contrast for the text: white on blue for
// the calculators, a white button with red text and outline for leaving.
constexpr Colour kWhite{0xFF, 0xFF, 0xFF};
constexpr Colour kBlue{0x3A, 0x78, 0xB5};  // the calculators' face, and the rule
constexpr Colour kRed{0xB0, 0x41, 0x3E};   // the way out's text and outline
constexpr Colour kBackground{0xF2, 0xF5, 0xF8};
constexpr Colour kHeadingColour{0x1F, 0x3B, 0x57};
constexpr Colour kRuleColour = kBlue;
constexpr ButtonLook kCalculatorLook{{kBlue, {0x4A, 0x8F, 0xD0}, {0x28, 0x5C, 0x8F}},
                                     {{0x2C, 0x62, 0x99}, kBlue, {0x1F, 0x4A, 0x75}},
                                     kWhite,
                                     10};
constexpr ButtonLook kQuitLook{{kWhite, {0xFB, 0xEA, 0xEA}, {0xF2, 0xD0, 0xCF}},
                               {kRed, kRed, {0x8E, 0x30, 0x2E}},
                               kRed,
                               8};
// The ring around the button that has the keyboard's focus, drawn by the player page over the
// movie once the keyboard is used. The build reads it from this line: keep it on one line.
constexpr Colour kFocusRing{0xFF, 0xFF, 0x00};

}  // namespace menu::look
