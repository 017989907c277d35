// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/tools/menu_movie.h"

#include <algorithm>
#include <cstdint>

namespace swf {

namespace {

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

constexpr int kMenuStageWidth = 800 * kTwipsPerPixel;
constexpr int kMenuStageHeight = 600 * kTwipsPerPixel;

struct Box {  // pixels
    int x, y, width, height;
};

constexpr int kHeadingCentreY = 60;
constexpr int kGridLeft = 55;
constexpr int kGridTop = 140;
constexpr int kGridBand = 360;  // 140 to 470 plus one row gap
constexpr int kColumnPitch = 360;
constexpr int kButtonWidth = 330;
constexpr int kRowGap = 30;
constexpr int kMaxRowPitch = 120;
constexpr int kMinButtonHeight = 42;  // a 24 px line and its gutters, with air
constexpr Box kQuitBox{595, 510, 150, 50};

int RowCount(int calculators)
{
    return (calculators + 1) / 2;
}

int RowPitch(int calculators)
{
    const int rows = RowCount(calculators);
    return rows == 0 ? kMaxRowPitch : std::min(kMaxRowPitch, kGridBand / rows);
}

Box CalculatorBox(int index, int calculators)
{
    const int pitch = RowPitch(calculators);
    const int row = index / 2;
    const bool aloneInRow = index == calculators - 1 && calculators % 2 == 1;
    const int x = aloneInRow ? kGridLeft + kColumnPitch / 2 : kGridLeft + (index % 2) * kColumnPitch;
    return {x, kGridTop + row * pitch, kButtonWidth, pitch - kRowGap};
}

Rect Twips(const Box& b)
{
    return {b.x * kTwipsPerPixel, (b.x + b.width) * kTwipsPerPixel, b.y * kTwipsPerPixel,
            (b.y + b.height) * kTwipsPerPixel};
}

// A caption's box: as wide as `width` less side margins, as tall as one line
// of the player's sans face (ascent plus descent, about 1.36 em) plus the
// 2 px gutters, and centred on `centreY`, so the text sits in the middle.
Rect CaptionBox(int left, int width, int centreY, int sizePx)
{
    constexpr int kSideMargin = 8;
    const int height = sizePx * 1362 / 1000 + 4;
    const int top = centreY - height / 2;
    return Twips({left + kSideMargin, top, width - 2 * kSideMargin, height});
}

struct ButtonLook {
    Rgb fill[3];  // Up, Over, Down
    Rgb line[3];
    Rgb text;
    int radiusPx;
};

// Solid, calm colours with strong contrast for the text: white on blue for
// the calculators, a white button with red text and outline for leaving.
constexpr Rgb kBackground{0xF2, 0xF5, 0xF8};
constexpr Rgb kHeadingColor{0x1F, 0x3B, 0x57};
constexpr Rgb kRuleColor{0x3A, 0x78, 0xB5};
constexpr ButtonLook kCalculatorLook{{{0x3A, 0x78, 0xB5}, {0x4A, 0x8F, 0xD0}, {0x28, 0x5C, 0x8F}},
                                     {{0x2C, 0x62, 0x99}, {0x3A, 0x78, 0xB5}, {0x1F, 0x4A, 0x75}},
                                     {0xFF, 0xFF, 0xFF},
                                     10};
constexpr ButtonLook kQuitLook{{{0xFF, 0xFF, 0xFF}, {0xFB, 0xEA, 0xEA}, {0xF2, 0xD0, 0xCF}},
                               {{0xB0, 0x41, 0x3E}, {0xB0, 0x41, 0x3E}, {0x8E, 0x30, 0x2E}},
                               {0xB0, 0x41, 0x3E},
                               8};
constexpr int kHeadingPx = 32;
constexpr int kCalculatorLabelPx = 24;
constexpr int kQuitLabelPx = 20;
constexpr std::uint16_t kButtonLineWidth = 2 * kTwipsPerPixel;

}  // namespace

bool MenuLayoutFits(int calculators)
{
    return RowPitch(calculators) - kRowGap >= kMinButtonHeight;
}

// Frame 1: background, the device font (id 1), the heading (id 2, depth 1),
// the rule (id 3, depth 2), then per button look its Up/Over/Down shapes,
// drawn at the button's own origin, and per item a caption and a button
// placed at its box (depths from 3 on). The frame stops: the menu waits.
Bytes BuildMenuMovie(std::string_view title, const std::vector<MenuItem>& items)
{
    ByteWriter tags;
    std::uint16_t nextId = 1;
    std::uint16_t nextDepth = 1;
    WriteTag(tags, kTagSetBackgroundColor, SetBackgroundColor(kBackground));

    const std::uint16_t fontId = nextId++;
    WriteTag(tags, kTagDefineFont2, DefineDeviceFont(fontId, kDeviceSans));

    const std::uint16_t headingId = nextId++;
    WriteTag(tags, kTagDefineEditText,
             DefineCaption(headingId, CaptionBox(0, kMenuStageWidth / kTwipsPerPixel, kHeadingCentreY, kHeadingPx),
                           {fontId, kHeadingPx, kHeadingColor}, title));
    WriteTag(tags, kTagPlaceObject2, PlaceObject2(nextDepth++, headingId));

    const std::uint16_t ruleId = nextId++;
    WriteTag(tags, kTagDefineShape,
             DefineRectangleShape(ruleId, Twips({368, 96, 64, 4}), kRuleColor, kRuleColor, kTwipsPerPixel / 2));
    WriteTag(tags, kTagPlaceObject2, PlaceObject2(nextDepth++, ruleId));

    // Shapes for each state, shared by the buttons of one look.
    const auto defineStates = [&](const ButtonLook& look, int width, int height) {
        const std::uint16_t first = nextId;
        for (int state = 0; state < 3; ++state) {
            WriteTag(tags, kTagDefineShape,
                     DefineRectangleShape(nextId++, Twips({0, 0, width, height}), look.fill[state], look.line[state],
                                          kButtonLineWidth, look.radiusPx * kTwipsPerPixel));
        }
        return first;
    };
    const int calculators = static_cast<int>(items.size()) - 1;
    const int calculatorHeight = calculators > 0 ? CalculatorBox(0, calculators).height : 0;
    const std::uint16_t calculatorShapes =
        calculators > 0 ? defineStates(kCalculatorLook, kButtonWidth, calculatorHeight) : 0;
    const std::uint16_t quitShapes = defineStates(kQuitLook, kQuitBox.width, kQuitBox.height);

    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool quit = i + 1 == items.size();
        const Box box = quit ? kQuitBox : CalculatorBox(static_cast<int>(i), calculators);
        const ButtonLook& look = quit ? kQuitLook : kCalculatorLook;
        const int labelPx = quit ? kQuitLabelPx : kCalculatorLabelPx;
        const std::uint16_t shapes = quit ? quitShapes : calculatorShapes;

        const std::uint16_t captionId = nextId++;
        WriteTag(tags, kTagDefineEditText,
                 DefineCaption(captionId, CaptionBox(0, box.width, box.height / 2, labelPx),
                               {fontId, labelPx, look.text}, items[i].label));
        // The caption is shown over every visible state but takes no part in
        // the hit test: the whole rectangle answers the mouse.
        const std::uint16_t buttonId = nextId++;
        WriteTag(tags, kTagDefineButton2,
                 DefineButton2FsCommand(buttonId,
                                        {{kStateUp | kStateHitTest, shapes, 1},
                                         {kStateOver, static_cast<std::uint16_t>(shapes + 1), 1},
                                         {kStateDown, static_cast<std::uint16_t>(shapes + 2), 1},
                                         {kStateUp | kStateOver | kStateDown, captionId, 2}},
                                        items[i].command, ""));
        WriteTag(tags, kTagPlaceObject2,
                 PlaceObject2(nextDepth++, buttonId, box.x * kTwipsPerPixel, box.y * kTwipsPerPixel));
    }

    WriteTag(tags, kTagDoAction, DoActionHideMenuAndStop());
    WriteTag(tags, kTagShowFrame, {});
    WriteTag(tags, kTagEnd, {});
    return WrapMovie(tags, 1, kMenuStageWidth, kMenuStageHeight);
}

}  // namespace swf
