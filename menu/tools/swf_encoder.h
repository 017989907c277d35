// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The SWF encoder of the movie writer: the byte and bit writers, and the few tags and actions
// the menu movie and the fixture movies are made of.
//
// Everything is written uncompressed ("FWS", version 6) so the movies stay byte-inspectable. All
// multi-byte integers are little-endian; bit fields are packed most-significant bit first and
// padded with zero bits to a byte. Strings are UTF-8 followed by a single NUL (version 6 movies
// are UTF-8, which the menu's accented labels rely on).
//
// No dependencies beyond the standard library on purpose: the tests build the writer as a host
// tool and run it at test time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace swf {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kSwfVersion = 6;
inline constexpr int kTwipsPerPixel = 20;
inline constexpr std::uint16_t kFrameRate = 12 << 8;  // 8.8 fixed point: 12.0 fps

// Tag codes.
inline constexpr std::uint16_t kTagEnd = 0;
inline constexpr std::uint16_t kTagShowFrame = 1;
inline constexpr std::uint16_t kTagDefineShape = 2;
inline constexpr std::uint16_t kTagSetBackgroundColor = 9;
inline constexpr std::uint16_t kTagDefineText = 11;
inline constexpr std::uint16_t kTagDoAction = 12;
inline constexpr std::uint16_t kTagPlaceObject2 = 26;
inline constexpr std::uint16_t kTagRemoveObject2 = 28;
inline constexpr std::uint16_t kTagDefineButton2 = 34;
inline constexpr std::uint16_t kTagDefineEditText = 37;
inline constexpr std::uint16_t kTagDefineFont2 = 48;

// Action codes. Codes >= 0x80 carry a UI16 payload length after the code.
inline constexpr std::uint8_t kActionEnd = 0x00;
inline constexpr std::uint8_t kActionPlay = 0x06;
inline constexpr std::uint8_t kActionStop = 0x07;
inline constexpr std::uint8_t kActionGetUrl = 0x83;

// A GetURL whose URL starts with this prefix is delivered to the host as an
// fscommand instead of being navigated to; the target string carries the args.
inline constexpr std::string_view kFsCommandPrefix = "FSCommand:";

struct Rgb {
    std::uint8_t r, g, b;
};

struct Rect {  // twips
    std::int32_t xMin, xMax, yMin, yMax;
};

// ---------------------------------------------------------------------------
// Byte and bit writers

class ByteWriter {
public:
    void U8(std::uint8_t v) { out_.push_back(v); }
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v & 0xFF));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            U8(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    }
    void Color(Rgb c)
    {
        U8(c.r);
        U8(c.g);
        U8(c.b);
    }
    void Append(const Bytes& b) { out_.insert(out_.end(), b.begin(), b.end()); }
    // UTF-8 text plus the terminating NUL.
    void CString(std::string_view s)
    {
        out_.insert(out_.end(), s.begin(), s.end());
        U8(0);
    }
    std::size_t Size() const { return out_.size(); }
    const Bytes& Data() const { return out_; }

private:
    Bytes out_;
};

// Packs bit fields MSB first. Flush() pads the last partial byte with zeros;
// every bit-packed structure here (RECT, MATRIX, colour transform, shape
// records) ends on a byte boundary that way.
class BitWriter {
public:
    void Ub(std::uint32_t value, int nbits);
    // Two's complement in nbits bits; the caller sizes nbits with SignedBits().
    void Sb(std::int32_t value, int nbits) { Ub(static_cast<std::uint32_t>(value), nbits); }
    void Flag(bool on) { Ub(on ? 1U : 0U, 1); }
    Bytes Flush();

private:
    Bytes out_;
    std::uint8_t acc_ = 0;
    int used_ = 0;
};

// Smallest width that holds `v` as a signed bit field. Zero needs no bits at
// all, which keeps an all-zero RECT or translation down to its 5-bit count.
int SignedBits(std::int32_t v);
int SignedBits(std::initializer_list<std::int32_t> values);

// RECT: UB[5] Nbits, then SB[Nbits] Xmin, Xmax, Ymin, Ymax, byte-aligned.
Bytes EncodeRect(const Rect& r);

// MATRIX with no scale and no rotation: UB[1] HasScale=0, UB[1] HasRotate=0,
// UB[5] NTranslateBits, SB TranslateX, SB TranslateY, byte-aligned.
Bytes EncodeTranslate(std::int32_t tx, std::int32_t ty);

// Identity colour transform with alpha: UB[1] HasAddTerms=0, UB[1]
// HasMultTerms=0, UB[4] Nbits=0, padded: a single zero byte.
Bytes EncodeIdentityColorTransform();

// ---------------------------------------------------------------------------
// Tags

// Tag header: UI16 (code << 6 | length). A length of 63 or more does not fit
// the 6-bit field, so it is written as 0x3F followed by a UI32 length.
void WriteTag(ByteWriter& out, std::uint16_t code, const Bytes& body);

// SetBackgroundColor: RGB.
Bytes SetBackgroundColor(Rgb c);

// DefineShape of an outlined, filled, axis-aligned rectangle:
//   UI16 ShapeId
//   RECT ShapeBounds          (the rectangle grown by half the outline width)
//   UI8  FillStyleCount = 1   UI8 type 0x00 (solid), RGB
//   UI8  LineStyleCount = 1   UI16 width (twips), RGB
//   UB[4] NumFillBits = 1, UB[4] NumLineBits = 1
//   shape records, bit-packed:
//     style change: UB[1] 0 (non-edge), UB[1] NewStyles 0, UB[1] LineStyle 1,
//                   UB[1] FillStyle1 1, UB[1] FillStyle0 0, UB[1] MoveTo 1,
//                   UB[5] MoveBits, SB MoveDeltaX, SB MoveDeltaY,
//                   UB[1] FillStyle1 = 1, UB[1] LineStyle = 1
//     4 x straight edge: UB[1] 1 (edge), UB[1] 1 (straight), UB[4] NumBits
//                   (field width minus 2), UB[1] GeneralLine 0,
//                   UB[1] Vertical, SB[NumBits+2] delta
//     end:          UB[1] 0, UB[5] 0
//   padded to a byte.
// The outline is walked clockwise on screen (y grows downward), so the fill
// lies on the right-hand side of every edge, i.e. it is FillStyle1.
//
// With a corner radius the move goes to (xMin + radius, yMin) and each side is
// followed by a quarter turn drawn as a curved edge whose control point is the
// rectangle's corner:
//     curved edge:  UB[1] 1 (edge), UB[1] 0 (curved), UB[4] NumBits (field
//                   width minus 2), SB[NumBits+2] ControlDeltaX, ControlDeltaY,
//                   AnchorDeltaX, AnchorDeltaY
// A quadratic curve is not a true circular arc, but at these sizes the
// difference is below a pixel.
Bytes DefineRectangleShape(std::uint16_t shapeId, const Rect& r, Rgb fill, Rgb line, std::uint16_t lineWidth,
                           std::int32_t radius = 0);

// PlaceObject2 placing a new character:
//   UI8 flags = 0x06 (HasMatrix | HasCharacter), UI16 Depth, UI16 CharacterId,
//   MATRIX (a translation; identity for characters defined in stage
//   coordinates).
Bytes PlaceObject2(std::uint16_t depth, std::uint16_t characterId, std::int32_t tx = 0, std::int32_t ty = 0);

// RemoveObject2: UI16 Depth; the character placed there leaves the stage.
Bytes RemoveObject2(std::uint16_t depth);

// GetURL action: UI8 0x83, UI16 payload length, STRING url, STRING target.
void ActionGetUrl(ByteWriter& w, std::string_view url, std::string_view target);

// For an fscommand the url is "FSCommand:" + command and the target the args.
void ActionFsCommand(ByteWriter& w, std::string_view command, std::string_view args);

// The frame script of a movie with buttons: fscommand("showmenu", "false"), as menu movies send
// to hide the player's own context menu, then stop. It runs once the frame's buttons are
// placed, so a host that sees the command knows the buttons answer the mouse.
Bytes DoActionHideMenuAndStop();

// DoAction: a getURL per address, in order, a stop unless the movie is to loop, then the
// ActionEndFlag 0x00.
Bytes DoActionGetUrls(const std::vector<std::string_view>& urls, std::string_view target, bool stop);

// Button states, as the low four bits of a button record's flags.
inline constexpr std::uint8_t kStateUp = 0x01;
inline constexpr std::uint8_t kStateOver = 0x02;
inline constexpr std::uint8_t kStateDown = 0x04;
inline constexpr std::uint8_t kStateHitTest = 0x08;

// One character of a button, shown in `states`, in the button's coordinates.
struct ButtonRecord {
    std::uint8_t states;
    std::uint16_t characterId;
    std::uint16_t depth;  // inside the button; unique among a state's records
};

// DefineButton2 with one release handler:
//   UI16 ButtonId
//   UI8  flags = 0 (TrackAsMenu off; upper 7 bits reserved)
//   UI16 ActionOffset        bytes from this field's first byte to the first
//                            condition-action record
//   button records, each:
//     UI8  flags             UB[2] reserved, UB[1] HasBlendMode 0,
//                            UB[1] HasFilterList 0, UB[1] HitTest,
//                            UB[1] Down, UB[1] Over, UB[1] Up
//     UI16 CharacterId, UI16 PlaceDepth, MATRIX (identity), CXFORMWITHALPHA
//   UI8  0x00                end of button records
//   condition-action record:
//     UI16 CondActionSize = 0 (last record)
//     UI16 conditions = 0x0008 (OverDownToOverUp: released over the button)
//     actions..., UI8 0x00 end of actions
// Only the HitTest records decide where the button takes the mouse.
Bytes DefineButton2FsCommand(std::uint16_t buttonId, const std::vector<ButtonRecord>& buttonRecords,
                             std::string_view command, std::string_view args);
// The same with other actions on release: `actions` without the final End (0x00).
Bytes DefineButton2(std::uint16_t buttonId, const std::vector<ButtonRecord>& buttonRecords, const Bytes& actions);

// DefineFont2 naming a font of the player's machine (a device font), with no
// glyphs of its own:
//   UI16 FontId
//   UI8  flags = 0x04        UB[1] HasLayout 0, UB[1] ShiftJIS 0,
//                            UB[1] SmallText 0, UB[1] ANSI 0,
//                            UB[1] WideOffsets 0, UB[1] WideCodes 1 (required
//                            from version 6 on), UB[1] Italic 0, UB[1] Bold 0
//   UI8  LanguageCode = 1    Latin
//   UI8  FontNameLen, UI8[FontNameLen] FontName (no terminating NUL)
//   UI16 NumGlyphs = 0
//   UI16 CodeTableOffset = 2 the empty offset table is followed by this field
//                            alone, so the (empty) code table starts 2 bytes in
// Players differ on whether the offset is present when there are no glyphs;
// those that do not expect it ignore the bytes left at the end of the tag.
Bytes DefineDeviceFont(std::uint16_t fontId, std::string_view name);

// DefineFont2 with a glyph per character of `characters` (UTF-16 code units), each an empty
// shape: the font of a static text, whose code table maps glyphs to characters.
//   UI16 FontId, UI8 flags = 0x04 (WideCodes), UI8 LanguageCode = 1, UI8 FontNameLen, FontName
//   UI16 NumGlyphs
//   UI16 OffsetTable[NumGlyphs]   from the table's start to each glyph's shape
//   UI16 CodeTableOffset          from the table's start to the code table
//   SHAPE per glyph: UB[4] NumFillBits = 1, UB[4] NumLineBits = 0, end record UB[6] 0, padded
//   UI16 CodeTable[NumGlyphs]
Bytes DefineGlyphFont(std::uint16_t fontId, std::string_view name, const std::u16string& characters);

// DefineText of one line in that font, glyph i for characters[i]:
//   UI16 CharacterId, RECT TextBounds, MATRIX identity, UI8 GlyphBits, UI8 AdvanceBits
//   TEXTRECORD: UI8 flags = 0x8F (type 1, HasFont, HasColor, HasYOffset, HasXOffset),
//               UI16 FontId, RGB, SI16 XOffset, SI16 YOffset, UI16 TextHeight, UI8 GlyphCount,
//               GLYPHENTRY per glyph: UB[GlyphBits] index, SB[AdvanceBits] advance, padded
//   UI8 0 (end of records)
Bytes DefineStaticText(std::uint16_t characterId, const Rect& bounds, std::uint16_t fontId, int sizePx,
                       std::size_t glyphs);

// The font names players resolve to their own sans-serif face.
inline constexpr std::string_view kDeviceSans = "_sans";

struct TextStyle {
    std::uint16_t fontId;
    int sizePx;
    Rgb color;
};

// DefineEditText of a read-only, one-line caption centred in its box, drawn
// with a device font:
//   UI16 CharacterId
//   RECT Bounds              the box, in the text's own coordinates; players
//                            keep a 2 px gutter inside it
//   UI8  flags = 0x8D        UB[1] HasText 1, UB[1] WordWrap 0,
//                            UB[1] Multiline 0, UB[1] Password 0,
//                            UB[1] ReadOnly 1, UB[1] HasTextColor 1,
//                            UB[1] HasMaxLength 0, UB[1] HasFont 1
//   UI8  flags = 0x30        UB[1] HasFontClass 0, UB[1] AutoSize 0,
//                            UB[1] HasLayout 1, UB[1] NoSelect 1,
//                            UB[1] Border 0, UB[1] WasStatic 0, UB[1] HTML 0,
//                            UB[1] UseOutlines 0 (a device font: the player
//                            draws the text with a face of its own)
//   UI16 FontId, UI16 FontHeight (twips)
//   RGBA TextColor
//   UI8  Align = 2 (centre), UI16 LeftMargin, UI16 RightMargin, UI16 Indent,
//   SI16 Leading             all 0
//   STRING VariableName      empty: no script variable is bound
//   STRING InitialText       the caption, as plain UTF-8 text
Bytes DefineCaption(std::uint16_t characterId, const Rect& bounds, const TextStyle& style, std::string_view text);

// ---------------------------------------------------------------------------
// Movie assembly

// File header: "FWS", UI8 version, UI32 total file length (header included),
// RECT stage size, UI16 frame rate (8.8), UI16 frame count.
Bytes WrapMovie(const ByteWriter& tags, std::uint16_t frameCount, std::int32_t stageWidth,
                std::int32_t stageHeight);

}  // namespace swf
