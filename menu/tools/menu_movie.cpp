// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/tools/menu_movie.h"

#include <cstdint>

#include "menu/core/menu_look.h"

namespace swf {

namespace {

namespace look = menu::look;

constexpr int kMenuStageWidth = look::kStageWidth * kTwipsPerPixel;
constexpr int kMenuStageHeight = look::kStageHeight * kTwipsPerPixel;

Rgb Swf(const look::Colour& c)
{
    return {c.r, c.g, c.b};
}

Rect Twips(const look::Box& b)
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

constexpr std::uint16_t kButtonLineWidth = look::kButtonLinePx * kTwipsPerPixel;

}  // namespace

// Frame 1: background, the device font (id 1), the heading (id 2, depth 1),
// the rule (id 3, depth 2), then per button look its Up/Over/Down shapes,
// drawn at the button's own origin, and per item a caption and a button
// placed at its box (depths from 3 on). The frame stops: the menu waits.
Bytes BuildMenuMovie(std::string_view title, const std::vector<MenuItem>& items)
{
    ByteWriter tags;
    std::uint16_t nextId = 1;
    std::uint16_t nextDepth = 1;
    WriteTag(tags, kTagSetBackgroundColor, SetBackgroundColor(Swf(look::kBackground)));

    const std::uint16_t fontId = nextId++;
    WriteTag(tags, kTagDefineFont2, DefineDeviceFont(fontId, kDeviceSans));

    const std::uint16_t headingId = nextId++;
    WriteTag(tags, kTagDefineEditText,
             DefineCaption(headingId, CaptionBox(0, look::kStageWidth, look::kHeadingCentreY, look::kHeadingPx),
                           {fontId, look::kHeadingPx, Swf(look::kHeadingColour)}, title));
    WriteTag(tags, kTagPlaceObject2, PlaceObject2(nextDepth++, headingId));

    const std::uint16_t ruleId = nextId++;
    WriteTag(tags, kTagDefineShape,
             DefineRectangleShape(ruleId, Twips(look::kRule), Swf(look::kRuleColour), Swf(look::kRuleColour),
                                          kTwipsPerPixel / 2));
    WriteTag(tags, kTagPlaceObject2, PlaceObject2(nextDepth++, ruleId));

    // Shapes for each state, shared by the buttons of one look.
    const auto defineStates = [&](const look::ButtonLook& style, int width, int height) {
        const std::uint16_t first = nextId;
        for (int state = 0; state < 3; ++state) {
            WriteTag(tags, kTagDefineShape,
                     DefineRectangleShape(nextId++, Twips({0, 0, width, height}), Swf(style.fill[state]), Swf(style.line[state]),
                                          kButtonLineWidth, style.radiusPx * kTwipsPerPixel));
        }
        return first;
    };
    const int calculators = static_cast<int>(items.size()) - 1;
    const int calculatorHeight = calculators > 0 ? look::CalculatorBox(0, calculators).height : 0;
    const std::uint16_t calculatorShapes =
        calculators > 0 ? defineStates(look::kCalculatorLook, look::kButtonWidth, calculatorHeight) : 0;
    const std::uint16_t quitShapes = defineStates(look::kQuitLook, look::kQuitBox.width, look::kQuitBox.height);

    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool quit = i + 1 == items.size();
        const look::Box box = quit ? look::kQuitBox : look::CalculatorBox(static_cast<int>(i), calculators);
        const look::ButtonLook& style = quit ? look::kQuitLook : look::kCalculatorLook;
        const int labelPx = quit ? look::kQuitLabelPx : look::kCalculatorLabelPx;
        const std::uint16_t shapes = quit ? quitShapes : calculatorShapes;

        const std::uint16_t captionId = nextId++;
        WriteTag(tags, kTagDefineEditText,
                 DefineCaption(captionId, CaptionBox(0, box.width, box.height / 2, labelPx),
                               {fontId, labelPx, Swf(style.text)}, items[i].label));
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
