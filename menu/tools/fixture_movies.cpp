// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/tools/fixture_movies.h"

namespace swf {

namespace {

constexpr int kStageWidth = 200 * kTwipsPerPixel;   // 4000 twips
constexpr int kStageHeight = 150 * kTwipsPerPixel;  // 3000 twips

}  // namespace

// Frame 1: background, rectangle (id 1, depth 1), the frame script, show. A repeating movie's
// script does not stop, and a second, empty frame follows: the player loops over both.
Bytes BuildGetUrlMovie(const std::vector<std::string_view>& urls, std::string_view target, bool repeat)
{
    ByteWriter tags;
    WriteTag(tags, kTagSetBackgroundColor, SetBackgroundColor({0xCC, 0xE5, 0xFF}));
    const Rect box{50 * kTwipsPerPixel, 150 * kTwipsPerPixel, 45 * kTwipsPerPixel, 105 * kTwipsPerPixel};
    WriteTag(tags, kTagDefineShape, DefineRectangleShape(1, box, {0xFF, 0x99, 0x00}, {0x66, 0x33, 0x00}, 40));
    WriteTag(tags, kTagPlaceObject2, PlaceObject2(1, 1));
    WriteTag(tags, kTagDoAction, DoActionGetUrls(urls, target, !repeat));
    WriteTag(tags, kTagShowFrame, {});
    if (repeat)
        WriteTag(tags, kTagShowFrame, {});
    WriteTag(tags, kTagEnd, {});
    return WrapMovie(tags, repeat ? 2 : 1, kStageWidth, kStageHeight);
}

// Frame 1: background, rectangle (id 1), button (id 2) at depth 1, stop, show.
// The button's bounds are the hit area, i.e. 120x40 px at (40, 55).
Bytes BuildButtonMovie(std::string_view command, std::string_view args)
{
    ByteWriter tags;
    WriteTag(tags, kTagSetBackgroundColor, SetBackgroundColor({0xCC, 0xE5, 0xFF}));
    const Rect box{40 * kTwipsPerPixel, 160 * kTwipsPerPixel, 55 * kTwipsPerPixel, 95 * kTwipsPerPixel};
    WriteTag(tags, kTagDefineShape, DefineRectangleShape(1, box, {0x22, 0x99, 0x33}, {0x00, 0x33, 0x00}, 40));
    WriteTag(tags, kTagDefineButton2,
             DefineButton2FsCommand(2, {{kStateHitTest | kStateDown | kStateOver | kStateUp, 1, 1}}, command, args));
    WriteTag(tags, kTagPlaceObject2, PlaceObject2(1, 2));
    WriteTag(tags, kTagDoAction, DoActionHideMenuAndStop());
    WriteTag(tags, kTagShowFrame, {});
    WriteTag(tags, kTagEnd, {});
    return WrapMovie(tags, 1, kStageWidth, kStageHeight);
}

std::vector<std::string_view> SplitAddresses(std::string_view urls)
{
    std::vector<std::string_view> addresses;
    while (!urls.empty()) {
        const std::size_t blank = urls.find(' ');
        if (blank != 0)
            addresses.push_back(urls.substr(0, blank));
        urls = blank == std::string_view::npos ? std::string_view() : urls.substr(blank + 1);
    }
    return addresses;
}

}  // namespace swf
