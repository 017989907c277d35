// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/tools/fixture_movies.h"

#include <string>

namespace swf {

namespace {

// Builds small SWF movies in memory by appending tags to a ByteWriter and handing the result to
// WrapMovie with the frame count and stage size. The order of the tags matters: a character is
// defined under its id before a button or a PlaceObject2 refers to it, and ShowFrame closes a
// frame after its script. The frame count given to WrapMovie has to match the number of ShowFrame
// tags written. SplitAddresses stands apart and turns a blank-separated text into the kind of list
// BuildGetUrlMovie takes.
constexpr int kStageWidth = 200 * kTwipsPerPixel;   // 4000 twips
constexpr int kStageHeight = 150 * kTwipsPerPixel;  // 3000 twips

}  // namespace

// Frame 1: background, rectangle (id 1, depth 1), the frame script, show. A repeating movie's
// script does not stop, and a second, empty frame follows: the player loops over both.
Bytes BuildGetUrlMovie(const std::vector<std::string_view>& urls, std::string_view target, bool repeat)
{
    ByteWriter tags;
    WriteTag(tags, kTagSetBackgroundColor, SetBackgroundColor({0xCC, 0xE5, 0xFF}));
    // Left, right, top, bottom: a 100 x 60 px rectangle in the middle of the stage.
    const Rect box{50 * kTwipsPerPixel, 150 * kTwipsPerPixel, 45 * kTwipsPerPixel, 105 * kTwipsPerPixel};
    WriteTag(tags, kTagDefineShape, DefineRectangleShape(1, box, {0xFF, 0x99, 0x00}, {0x66, 0x33, 0x00}, 40));
    WriteTag(tags, kTagPlaceObject2, PlaceObject2(1, 1));
    // The last argument asks for a stop at the end of the script, hence the negation.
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
    // A single record serves the four states, so shape 1 is both the visible face and the hit area
    // and the button looks the same when pressed.
    WriteTag(tags, kTagDefineButton2,
             DefineButton2FsCommand(2, {{kStateHitTest | kStateDown | kStateOver | kStateUp, 1, 1}}, command, args));
    WriteTag(tags, kTagPlaceObject2, PlaceObject2(1, 2));
    WriteTag(tags, kTagDoAction, DoActionHideMenuAndStop());
    WriteTag(tags, kTagShowFrame, {});
    WriteTag(tags, kTagEnd, {});
    return WrapMovie(tags, 1, kStageWidth, kStageHeight);
}

Bytes BuildButtonsMovie(std::string_view command)
{
    constexpr std::u16string_view kStatic = u"Texte statique";
    constexpr int kWidth = 90 * kTwipsPerPixel;
    constexpr int kHeight = 30 * kTwipsPerPixel;
    // The face starts at the origin because the five buttons share it; the offsets given to
    // PlaceObject2 move each to its place.
    const Rect face{0, kWidth, 0, kHeight};
    ByteWriter tags;
    WriteTag(tags, kTagSetBackgroundColor, SetBackgroundColor({0xCC, 0xE5, 0xFF}));
    WriteTag(tags, kTagDefineShape, DefineRectangleShape(1, face, {0x22, 0x99, 0x33}, {0x00, 0x33, 0x00}, 40));
    WriteTag(tags, kTagDefineFont2, DefineDeviceFont(2, kDeviceSans));
    // Font 3 takes its characters from kStatic and text 5 below takes its length from it, so the
    // two must stay in step.
    WriteTag(tags, kTagDefineFont2, DefineGlyphFont(3, "Statique", std::u16string(kStatic)));
    const Rect caption{2 * kTwipsPerPixel, kWidth - 2 * kTwipsPerPixel, 6 * kTwipsPerPixel, 24 * kTwipsPerPixel};
    const TextStyle style{2, 12, {0xFF, 0xFF, 0xFF}};
    WriteTag(tags, kTagDefineEditText, DefineCaption(4, caption, style, "Texte modifiable"));
    WriteTag(tags, kTagDefineText, DefineStaticText(5, caption, 3, 12, kStatic.size()));
    WriteTag(tags, kTagDefineEditText, DefineCaption(6, caption, style, "Suivant"));
    WriteTag(tags, kTagDefineEditText, DefineCaption(7, caption, style, "Ajouté"));

    // Builds a button's records: the face at depth 1 in all states and, above it, the caption,
    // which is left out of the hit test so that the face alone answers the mouse. The id 0 is used
    // for no character here and means no caption.
    const auto looks = [](std::uint16_t text) {
        std::vector<ButtonRecord> records{{kStateUp | kStateOver | kStateDown | kStateHitTest, 1, 1}};
        if (text != 0)
            records.push_back({kStateUp | kStateOver | kStateDown, text, 2});
        return records;
    };
    // Frame 1 is stopped, so this play action on "Suivant" is what leads to frame 2.
    ByteWriter play;
    play.U8(kActionPlay);
    WriteTag(tags, kTagDefineButton2, DefineButton2FsCommand(10, looks(4), command, ""));
    WriteTag(tags, kTagDefineButton2, DefineButton2(11, looks(5), {}));
    WriteTag(tags, kTagDefineButton2, DefineButton2(12, looks(0), {}));
    WriteTag(tags, kTagDefineButton2, DefineButton2(13, looks(6), play.Data()));
    WriteTag(tags, kTagDefineButton2, DefineButton2FsCommand(14, looks(7), command, "ajouté"));

    constexpr int kPx = kTwipsPerPixel;
    WriteTag(tags, kTagPlaceObject2, PlaceObject2(1, 10, 5 * kPx, 5 * kPx));
    WriteTag(tags, kTagPlaceObject2, PlaceObject2(2, 11, 105 * kPx, 5 * kPx));
    WriteTag(tags, kTagPlaceObject2, PlaceObject2(3, 12, 5 * kPx, 45 * kPx));
    WriteTag(tags, kTagPlaceObject2, PlaceObject2(4, 13, 105 * kPx, 45 * kPx));
    WriteTag(tags, kTagDoAction, DoActionHideMenuAndStop());
    WriteTag(tags, kTagShowFrame, {});

    // Removal goes by depth, not by id: depth 4 holds button 13, "Suivant". The other three
    // buttons stay on the display list and remain visible in frame 2.
    WriteTag(tags, kTagRemoveObject2, RemoveObject2(4));
    WriteTag(tags, kTagPlaceObject2, PlaceObject2(5, 14, 5 * kPx, 90 * kPx));
    // With no addresses the script only stops; otherwise the movie would loop back to frame 1.
    WriteTag(tags, kTagDoAction, DoActionGetUrls({}, "", true));
    WriteTag(tags, kTagShowFrame, {});
    WriteTag(tags, kTagEnd, {});
    return WrapMovie(tags, 2, kStageWidth, kStageHeight);
}

// The results are views into the caller's text, which must outlive them.
std::vector<std::string_view> SplitAddresses(std::string_view urls)
{
    std::vector<std::string_view> addresses;
    // Each round cuts at the first blank, and a blank at position 0 adds nothing. "a  b" gives "a"
    // and leaves " b", then skips the blank and leaves "b", which has no blank after it and is
    // taken whole.
    while (!urls.empty()) {
        const std::size_t blank = urls.find(' ');
        if (blank != 0)
            addresses.push_back(urls.substr(0, blank));
        urls = blank == std::string_view::npos ? std::string_view() : urls.substr(blank + 1);
    }
    return addresses;
}

}  // namespace swf
