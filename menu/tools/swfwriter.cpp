// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// swfwriter: writes the suite's menu movie, and the tiny Flash movies used as fixtures by the
// menu player tests.
//
//   swfwriter menu OUT.swf TITLE ITEM...
//       The launcher's menu: TITLE as a heading, then one button per ITEM, each
//       "Label=command" (split at the first "="). Releasing the mouse over a
//       button sends fscommand(command, ""). The last ITEM is the way out and
//       gets a smaller button of its own, bottom right; the others are the
//       calculators, in two columns (ten at most). Stage 800 x 600 px; the
//       layout is described with the menu's code below. The frame script
//       sends fscommand("showmenu", "false") once the buttons are placed.
//   swfwriter fscommand OUT.swf COMMAND [ARGS]
//       One frame that sends fscommand(COMMAND, ARGS) from a frame script, then
//       stops. A coloured rectangle is drawn so a screenshot shows the movie ran.
//   swfwriter repeat OUT.swf COMMAND [ARGS]
//       Like fscommand, but the movie does not stop: it has a second, empty
//       frame and loops, sending the command again every second frame (six
//       times a second) for as long as it plays.
//   swfwriter button OUT.swf COMMAND [ARGS]
//       One frame (stopped) holding a single button; releasing the mouse over
//       it sends fscommand(COMMAND, ARGS). Like the menu, the frame script
//       sends fscommand("showmenu", "false") first.
//   swfwriter link OUT.swf URL [TARGET]
//       Like fscommand, but the frame script opens URL in the window TARGET
//       (getURL), as a movie's link to a web page does. URL may be several
//       addresses separated by blanks: they are opened in turn.
//
// The fixture movies have a 200 x 150 px stage.
//
// Exit codes: 0 written, 1 the file could not be written, 2 bad arguments.
//
// Everything is written uncompressed ("FWS", version 6) so the fixtures stay
// byte-inspectable. All multi-byte integers are little-endian; bit fields are
// packed most-significant bit first and padded with zero bits to a byte.
// Strings are UTF-8 followed by a single NUL (version 6 movies are UTF-8, which
// the menu's accented labels rely on).
//
// No dependencies beyond the standard library on purpose: the tests build it
// as a host tool and run it at test time.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kSwfVersion = 6;
constexpr int kTwipsPerPixel = 20;
constexpr int kStageWidth = 200 * kTwipsPerPixel;   // 4000 twips
constexpr int kStageHeight = 150 * kTwipsPerPixel;  // 3000 twips
constexpr int kMenuStageWidth = 800 * kTwipsPerPixel;
constexpr int kMenuStageHeight = 600 * kTwipsPerPixel;
constexpr std::uint16_t kFrameRate = 12 << 8;       // 8.8 fixed point: 12.0 fps

// Tag codes.
constexpr std::uint16_t kTagEnd = 0;
constexpr std::uint16_t kTagShowFrame = 1;
constexpr std::uint16_t kTagDefineShape = 2;
constexpr std::uint16_t kTagSetBackgroundColor = 9;
constexpr std::uint16_t kTagDoAction = 12;
constexpr std::uint16_t kTagPlaceObject2 = 26;
constexpr std::uint16_t kTagDefineButton2 = 34;
constexpr std::uint16_t kTagDefineEditText = 37;
constexpr std::uint16_t kTagDefineFont2 = 48;

// Action codes. Codes >= 0x80 carry a UI16 payload length after the code.
constexpr std::uint8_t kActionEnd = 0x00;
constexpr std::uint8_t kActionStop = 0x07;
constexpr std::uint8_t kActionGetUrl = 0x83;

// A GetURL whose URL starts with this prefix is delivered to the host as an
// fscommand instead of being navigated to; the target string carries the args.
constexpr std::string_view kFsCommandPrefix = "FSCommand:";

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
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v & 0xFF));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            u8(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    }
    void rgb(Rgb c)
    {
        u8(c.r);
        u8(c.g);
        u8(c.b);
    }
    void bytes(const Bytes& b) { out_.insert(out_.end(), b.begin(), b.end()); }
    // UTF-8 text plus the terminating NUL.
    void cstring(std::string_view s)
    {
        out_.insert(out_.end(), s.begin(), s.end());
        u8(0);
    }
    std::size_t size() const { return out_.size(); }
    const Bytes& data() const { return out_; }

private:
    Bytes out_;
};

// Packs bit fields MSB first. flush() pads the last partial byte with zeros;
// every bit-packed structure here (RECT, MATRIX, colour transform, shape
// records) ends on a byte boundary that way.
class BitWriter {
public:
    void ub(std::uint32_t value, int nbits)
    {
        for (int i = nbits - 1; i >= 0; --i) {
            acc_ = static_cast<std::uint8_t>((static_cast<std::uint32_t>(acc_) << 1U) | ((value >> i) & 1U));
            if (++used_ == 8) {
                out_.push_back(acc_);
                acc_ = 0;
                used_ = 0;
            }
        }
    }
    // Two's complement in nbits bits; the caller sizes nbits with signedBits().
    void sb(std::int32_t value, int nbits) { ub(static_cast<std::uint32_t>(value), nbits); }
    void flag(bool on) { ub(on ? 1U : 0U, 1); }
    Bytes flush()
    {
        if (used_ > 0)
            ub(0, 8 - used_);
        Bytes done;
        done.swap(out_);
        return done;
    }

private:
    Bytes out_;
    std::uint8_t acc_ = 0;
    int used_ = 0;
};

// Smallest width that holds `v` as a signed bit field. Zero needs no bits at
// all, which keeps an all-zero RECT or translation down to its 5-bit count.
int signedBits(std::int32_t v)
{
    std::uint32_t magnitude = v < 0 ? ~static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    if (v == 0)
        return 0;
    int bits = 1;  // sign bit
    while (magnitude != 0) {
        ++bits;
        magnitude >>= 1;
    }
    return bits;
}

int signedBits(std::initializer_list<std::int32_t> values)
{
    int bits = 0;
    for (std::int32_t v : values) {
        const int n = signedBits(v);
        if (n > bits)
            bits = n;
    }
    return bits;
}

// RECT: UB[5] Nbits, then SB[Nbits] Xmin, Xmax, Ymin, Ymax, byte-aligned.
Bytes encodeRect(const Rect& r)
{
    const int nbits = signedBits({r.xMin, r.xMax, r.yMin, r.yMax});
    BitWriter bw;
    bw.ub(static_cast<std::uint32_t>(nbits), 5);
    bw.sb(r.xMin, nbits);
    bw.sb(r.xMax, nbits);
    bw.sb(r.yMin, nbits);
    bw.sb(r.yMax, nbits);
    return bw.flush();
}

// MATRIX with no scale and no rotation: UB[1] HasScale=0, UB[1] HasRotate=0,
// UB[5] NTranslateBits, SB TranslateX, SB TranslateY, byte-aligned.
Bytes encodeTranslate(std::int32_t tx, std::int32_t ty)
{
    const int nbits = signedBits({tx, ty});
    BitWriter bw;
    bw.flag(false);
    bw.flag(false);
    bw.ub(static_cast<std::uint32_t>(nbits), 5);
    bw.sb(tx, nbits);
    bw.sb(ty, nbits);
    return bw.flush();
}

// Identity colour transform with alpha: UB[1] HasAddTerms=0, UB[1]
// HasMultTerms=0, UB[4] Nbits=0, padded: a single zero byte.
Bytes encodeIdentityColorTransform()
{
    BitWriter bw;
    bw.flag(false);
    bw.flag(false);
    bw.ub(0, 4);
    return bw.flush();
}

// ---------------------------------------------------------------------------
// Tags

// Tag header: UI16 (code << 6 | length). A length of 63 or more does not fit
// the 6-bit field, so it is written as 0x3F followed by a UI32 length.
void writeTag(ByteWriter& out, std::uint16_t code, const Bytes& body)
{
    const std::size_t length = body.size();
    if (length < 0x3F) {
        out.u16(static_cast<std::uint16_t>((static_cast<std::size_t>(code) << 6U) | length));
    } else {
        out.u16(static_cast<std::uint16_t>((code << 6) | 0x3F));
        out.u32(static_cast<std::uint32_t>(length));
    }
    out.bytes(body);
}

// SetBackgroundColor: RGB.
Bytes setBackgroundColor(Rgb c)
{
    ByteWriter w;
    w.rgb(c);
    return w.data();
}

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
Bytes defineRectangleShape(std::uint16_t shapeId, const Rect& r, Rgb fill, Rgb line,
                           std::uint16_t lineWidth, std::int32_t radius = 0)
{
    ByteWriter w;
    w.u16(shapeId);
    const std::int32_t halfLine = lineWidth / 2;
    w.bytes(encodeRect({r.xMin - halfLine, r.xMax + halfLine, r.yMin - halfLine, r.yMax + halfLine}));

    w.u8(1);
    w.u8(0x00);
    w.rgb(fill);
    w.u8(1);
    w.u16(lineWidth);
    w.rgb(line);

    BitWriter bw;
    bw.ub(1, 4);  // NumFillBits
    bw.ub(1, 4);  // NumLineBits

    bw.flag(false);  // not an edge
    bw.flag(false);  // StateNewStyles
    bw.flag(true);   // StateLineStyle
    bw.flag(true);   // StateFillStyle1
    bw.flag(false);  // StateFillStyle0
    bw.flag(true);   // StateMoveTo
    const std::int32_t startX = r.xMin + radius;
    const int moveBits = signedBits({startX, r.yMin});
    bw.ub(static_cast<std::uint32_t>(moveBits), 5);
    bw.sb(startX, moveBits);
    bw.sb(r.yMin, moveBits);
    bw.ub(1, 1);  // FillStyle1 -> fill style #1
    bw.ub(1, 1);  // LineStyle  -> line style #1

    const auto edge = [&bw](bool vertical, std::int32_t delta) {
        int width = signedBits(delta);
        if (width < 2)
            width = 2;
        bw.flag(true);  // edge
        bw.flag(true);  // straight
        bw.ub(static_cast<std::uint32_t>(width - 2), 4);
        bw.flag(false);  // GeneralLineFlag: horizontal or vertical only
        bw.flag(vertical);
        bw.sb(delta, width);
    };
    const auto corner = [&bw, radius](std::int32_t controlX, std::int32_t controlY, std::int32_t anchorX,
                                      std::int32_t anchorY) {
        if (radius == 0)
            return;
        const int width = std::max(2, signedBits({controlX, controlY, anchorX, anchorY}));
        bw.flag(true);   // edge
        bw.flag(false);  // curved
        bw.ub(static_cast<std::uint32_t>(width - 2), 4);
        bw.sb(controlX, width);
        bw.sb(controlY, width);
        bw.sb(anchorX, width);
        bw.sb(anchorY, width);
    };
    const std::int32_t width = r.xMax - r.xMin - 2 * radius;
    const std::int32_t height = r.yMax - r.yMin - 2 * radius;
    edge(false, width);    // top edge, rightwards
    corner(radius, 0, 0, radius);
    edge(true, height);    // right edge, downwards
    corner(0, radius, -radius, 0);
    edge(false, -width);   // bottom edge, leftwards
    corner(-radius, 0, 0, -radius);
    edge(true, -height);   // left edge, upwards
    corner(0, -radius, radius, 0);

    bw.flag(false);  // not an edge
    bw.ub(0, 5);     // no state flags: end of shape
    w.bytes(bw.flush());
    return w.data();
}

// PlaceObject2 placing a new character:
//   UI8 flags = 0x06 (HasMatrix | HasCharacter), UI16 Depth, UI16 CharacterId,
//   MATRIX (a translation; identity for characters defined in stage
//   coordinates).
Bytes placeObject2(std::uint16_t depth, std::uint16_t characterId, std::int32_t tx = 0, std::int32_t ty = 0)
{
    ByteWriter w;
    w.u8(0x06);
    w.u16(depth);
    w.u16(characterId);
    w.bytes(encodeTranslate(tx, ty));
    return w.data();
}

// GetURL action: UI8 0x83, UI16 payload length, STRING url, STRING target.
void actionGetUrl(ByteWriter& w, std::string_view url, std::string_view target)
{
    w.u8(kActionGetUrl);
    w.u16(static_cast<std::uint16_t>(url.size() + 1 + target.size() + 1));
    w.cstring(url);
    w.cstring(target);
}

// For an fscommand the url is "FSCommand:" + command and the target the args.
void actionFsCommand(ByteWriter& w, std::string_view command, std::string_view args)
{
    actionGetUrl(w, std::string(kFsCommandPrefix) + std::string(command), args);
}

// The frame script of a movie with buttons: fscommand("showmenu", "false"), as menu movies send
// to hide the player's own context menu, then stop. It runs once the frame's buttons are
// placed, so a host that sees the command knows the buttons answer the mouse.
Bytes doActionHideMenuAndStop()
{
    ByteWriter w;
    actionFsCommand(w, "showmenu", "false");
    w.u8(kActionStop);
    w.u8(kActionEnd);
    return w.data();
}

// DoAction: a getURL per address, in order, a stop unless the movie is to loop, then the
// ActionEndFlag 0x00.
Bytes doActionGetUrls(const std::vector<std::string_view>& urls, std::string_view target, bool stop)
{
    ByteWriter w;
    for (const std::string_view url : urls)
        actionGetUrl(w, url, target);
    if (stop)
        w.u8(kActionStop);
    w.u8(kActionEnd);
    return w.data();
}

// The addresses of a blank-separated list, in order.
std::vector<std::string_view> splitAddresses(std::string_view urls)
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

// Button states, as the low four bits of a button record's flags.
constexpr std::uint8_t kStateUp = 0x01;
constexpr std::uint8_t kStateOver = 0x02;
constexpr std::uint8_t kStateDown = 0x04;
constexpr std::uint8_t kStateHitTest = 0x08;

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
Bytes defineButton2FsCommand(std::uint16_t buttonId, const std::vector<ButtonRecord>& buttonRecords,
                             std::string_view command, std::string_view args)
{
    ByteWriter records;
    for (const ButtonRecord& record : buttonRecords) {
        records.u8(record.states);
        records.u16(record.characterId);
        records.u16(record.depth);
        records.bytes(encodeTranslate(0, 0));
        records.bytes(encodeIdentityColorTransform());
    }
    records.u8(0x00);

    ByteWriter w;
    w.u16(buttonId);
    w.u8(0x00);
    w.u16(static_cast<std::uint16_t>(2 + records.size()));
    w.bytes(records.data());

    w.u16(0);
    w.u16(0x0008);
    actionFsCommand(w, command, args);
    w.u8(kActionEnd);
    return w.data();
}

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
Bytes defineDeviceFont(std::uint16_t fontId, std::string_view name)
{
    ByteWriter w;
    w.u16(fontId);
    w.u8(0x04);
    w.u8(1);
    w.u8(static_cast<std::uint8_t>(name.size()));
    for (char c : name)
        w.u8(static_cast<std::uint8_t>(c));
    w.u16(0);
    w.u16(2);
    return w.data();
}

// The font names players resolve to their own sans-serif face.
constexpr std::string_view kDeviceSans = "_sans";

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
Bytes defineCaption(std::uint16_t characterId, const Rect& bounds, const TextStyle& style, std::string_view text)
{
    ByteWriter w;
    w.u16(characterId);
    w.bytes(encodeRect(bounds));
    w.u8(0x8D);
    w.u8(0x30);
    w.u16(style.fontId);
    w.u16(static_cast<std::uint16_t>(style.sizePx * kTwipsPerPixel));
    w.rgb(style.color);
    w.u8(0xFF);  // opaque
    w.u8(2);
    w.u16(0);
    w.u16(0);
    w.u16(0);
    w.u16(0);
    w.cstring("");
    w.cstring(text);
    return w.data();
}

// ---------------------------------------------------------------------------
// Movie assembly

// File header: "FWS", UI8 version, UI32 total file length (header included),
// RECT stage size, UI16 frame rate (8.8), UI16 frame count.
Bytes wrapMovie(const ByteWriter& tags, std::uint16_t frameCount, std::int32_t stageWidth = kStageWidth,
                std::int32_t stageHeight = kStageHeight)
{
    ByteWriter rest;
    rest.bytes(encodeRect({0, stageWidth, 0, stageHeight}));
    rest.u16(kFrameRate);
    rest.u16(frameCount);
    rest.bytes(tags.data());

    ByteWriter file;
    file.u8('F');
    file.u8('W');
    file.u8('S');
    file.u8(kSwfVersion);
    file.u32(static_cast<std::uint32_t>(8 + rest.size()));
    file.bytes(rest.data());
    return file.data();
}

// Frame 1: background, rectangle (id 1, depth 1), the frame script, show. A repeating movie's
// script does not stop, and a second, empty frame follows: the player loops over both.
Bytes buildGetUrlMovie(const std::vector<std::string_view>& urls, std::string_view target, bool repeat)
{
    ByteWriter tags;
    writeTag(tags, kTagSetBackgroundColor, setBackgroundColor({0xCC, 0xE5, 0xFF}));
    const Rect box{50 * kTwipsPerPixel, 150 * kTwipsPerPixel, 45 * kTwipsPerPixel, 105 * kTwipsPerPixel};
    writeTag(tags, kTagDefineShape, defineRectangleShape(1, box, {0xFF, 0x99, 0x00}, {0x66, 0x33, 0x00}, 40));
    writeTag(tags, kTagPlaceObject2, placeObject2(1, 1));
    writeTag(tags, kTagDoAction, doActionGetUrls(urls, target, !repeat));
    writeTag(tags, kTagShowFrame, {});
    if (repeat)
        writeTag(tags, kTagShowFrame, {});
    writeTag(tags, kTagEnd, {});
    return wrapMovie(tags, repeat ? 2 : 1);
}

// Frame 1: background, rectangle (id 1), button (id 2) at depth 1, stop, show.
// The button's bounds are the hit area, i.e. 120x40 px at (40, 55).
Bytes buildButtonMovie(std::string_view command, std::string_view args)
{
    ByteWriter tags;
    writeTag(tags, kTagSetBackgroundColor, setBackgroundColor({0xCC, 0xE5, 0xFF}));
    const Rect box{40 * kTwipsPerPixel, 160 * kTwipsPerPixel, 55 * kTwipsPerPixel, 95 * kTwipsPerPixel};
    writeTag(tags, kTagDefineShape, defineRectangleShape(1, box, {0x22, 0x99, 0x33}, {0x00, 0x33, 0x00}, 40));
    writeTag(tags, kTagDefineButton2,
             defineButton2FsCommand(2, {{kStateHitTest | kStateDown | kStateOver | kStateUp, 1, 1}}, command, args));
    writeTag(tags, kTagPlaceObject2, placeObject2(1, 2));
    writeTag(tags, kTagDoAction, doActionHideMenuAndStop());
    writeTag(tags, kTagShowFrame, {});
    writeTag(tags, kTagEnd, {});
    return wrapMovie(tags, 1);
}

// ---------------------------------------------------------------------------
// The menu movie
//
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

int rowCount(int calculators)
{
    return (calculators + 1) / 2;
}

int rowPitch(int calculators)
{
    const int rows = rowCount(calculators);
    return rows == 0 ? kMaxRowPitch : std::min(kMaxRowPitch, kGridBand / rows);
}

bool layoutFits(int calculators)
{
    return rowPitch(calculators) - kRowGap >= kMinButtonHeight;
}

Box calculatorBox(int index, int calculators)
{
    const int pitch = rowPitch(calculators);
    const int row = index / 2;
    const bool aloneInRow = index == calculators - 1 && calculators % 2 == 1;
    const int x = aloneInRow ? kGridLeft + kColumnPitch / 2 : kGridLeft + (index % 2) * kColumnPitch;
    return {x, kGridTop + row * pitch, kButtonWidth, pitch - kRowGap};
}

Rect twips(const Box& b)
{
    return {b.x * kTwipsPerPixel, (b.x + b.width) * kTwipsPerPixel, b.y * kTwipsPerPixel,
            (b.y + b.height) * kTwipsPerPixel};
}

// A caption's box: as wide as `width` less side margins, as tall as one line
// of the player's sans face (ascent plus descent, about 1.36 em) plus the
// 2 px gutters, and centred on `centreY`, so the text sits in the middle.
Rect captionBox(int left, int width, int centreY, int sizePx)
{
    constexpr int kSideMargin = 8;
    const int height = sizePx * 1362 / 1000 + 4;
    const int top = centreY - height / 2;
    return twips({left + kSideMargin, top, width - 2 * kSideMargin, height});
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

struct MenuItem {
    std::string label;
    std::string command;
};

// Frame 1: background, the device font (id 1), the heading (id 2, depth 1),
// the rule (id 3, depth 2), then per button look its Up/Over/Down shapes,
// drawn at the button's own origin, and per item a caption and a button
// placed at its box (depths from 3 on). The frame stops: the menu waits.
Bytes buildMenuMovie(std::string_view title, const std::vector<MenuItem>& items)
{
    ByteWriter tags;
    std::uint16_t nextId = 1;
    std::uint16_t nextDepth = 1;
    writeTag(tags, kTagSetBackgroundColor, setBackgroundColor(kBackground));

    const std::uint16_t fontId = nextId++;
    writeTag(tags, kTagDefineFont2, defineDeviceFont(fontId, kDeviceSans));

    const std::uint16_t headingId = nextId++;
    writeTag(tags, kTagDefineEditText,
             defineCaption(headingId, captionBox(0, kMenuStageWidth / kTwipsPerPixel, kHeadingCentreY, kHeadingPx),
                           {fontId, kHeadingPx, kHeadingColor}, title));
    writeTag(tags, kTagPlaceObject2, placeObject2(nextDepth++, headingId));

    const std::uint16_t ruleId = nextId++;
    writeTag(tags, kTagDefineShape,
             defineRectangleShape(ruleId, twips({368, 96, 64, 4}), kRuleColor, kRuleColor, kTwipsPerPixel / 2));
    writeTag(tags, kTagPlaceObject2, placeObject2(nextDepth++, ruleId));

    // Shapes for each state, shared by the buttons of one look.
    const auto defineStates = [&](const ButtonLook& look, int width, int height) {
        const std::uint16_t first = nextId;
        for (int state = 0; state < 3; ++state) {
            writeTag(tags, kTagDefineShape,
                     defineRectangleShape(nextId++, twips({0, 0, width, height}), look.fill[state], look.line[state],
                                          kButtonLineWidth, look.radiusPx * kTwipsPerPixel));
        }
        return first;
    };
    const int calculators = static_cast<int>(items.size()) - 1;
    const int calculatorHeight = calculators > 0 ? calculatorBox(0, calculators).height : 0;
    const std::uint16_t calculatorShapes =
        calculators > 0 ? defineStates(kCalculatorLook, kButtonWidth, calculatorHeight) : 0;
    const std::uint16_t quitShapes = defineStates(kQuitLook, kQuitBox.width, kQuitBox.height);

    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool quit = i + 1 == items.size();
        const Box box = quit ? kQuitBox : calculatorBox(static_cast<int>(i), calculators);
        const ButtonLook& look = quit ? kQuitLook : kCalculatorLook;
        const int labelPx = quit ? kQuitLabelPx : kCalculatorLabelPx;
        const std::uint16_t shapes = quit ? quitShapes : calculatorShapes;

        const std::uint16_t captionId = nextId++;
        writeTag(tags, kTagDefineEditText,
                 defineCaption(captionId, captionBox(0, box.width, box.height / 2, labelPx),
                               {fontId, labelPx, look.text}, items[i].label));
        // The caption is shown over every visible state but takes no part in
        // the hit test: the whole rectangle answers the mouse.
        const std::uint16_t buttonId = nextId++;
        writeTag(tags, kTagDefineButton2,
                 defineButton2FsCommand(buttonId,
                                        {{kStateUp | kStateHitTest, shapes, 1},
                                         {kStateOver, static_cast<std::uint16_t>(shapes + 1), 1},
                                         {kStateDown, static_cast<std::uint16_t>(shapes + 2), 1},
                                         {kStateUp | kStateOver | kStateDown, captionId, 2}},
                                        items[i].command, ""));
        writeTag(tags, kTagPlaceObject2,
                 placeObject2(nextDepth++, buttonId, box.x * kTwipsPerPixel, box.y * kTwipsPerPixel));
    }

    writeTag(tags, kTagDoAction, doActionHideMenuAndStop());
    writeTag(tags, kTagShowFrame, {});
    writeTag(tags, kTagEnd, {});
    return wrapMovie(tags, 1, kMenuStageWidth, kMenuStageHeight);
}

constexpr const char* kUsage =
    "usage: swfwriter {fscommand|repeat|button|link} OUT.swf COMMAND|URL [ARGS|TARGET]\n"
    "       swfwriter menu OUT.swf TITLE LABEL=COMMAND...";

int usage()
{
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
}

// The GetURL payload length, and with it a button's record sizes, are 16-bit
// fields; keep well inside them.
bool fitsGetUrl(std::string_view command, std::string_view args)
{
    return kFsCommandPrefix.size() + command.size() + args.size() + 2 <= 60000;
}

// "Label=command", split at the first "=": labels hold no "=", commands may.
bool parseMenuItem(std::string_view text, MenuItem& item)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == text.size())
        return false;
    item.label = std::string(text.substr(0, equals));
    item.command = std::string(text.substr(equals + 1));
    return fitsGetUrl(item.command, "");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return usage();
    const std::string_view mode = argv[1];
    const std::string path = argv[2];
    if (path.empty())
        return usage();

    Bytes movie;
    if (mode == "menu") {
        const std::string_view title = argv[3];
        std::vector<MenuItem> items(static_cast<std::size_t>(argc - 4));
        for (int i = 4; i < argc; ++i) {
            if (!parseMenuItem(argv[i], items[static_cast<std::size_t>(i - 4)]))
                return usage();
        }
        if (title.empty() || items.empty() || !layoutFits(static_cast<int>(items.size()) - 1))
            return usage();
        movie = buildMenuMovie(title, items);
    } else {
        if (argc > 5)
            return usage();
        const std::string_view command = argv[3];
        const std::string_view args = argc == 5 ? std::string_view(argv[4]) : std::string_view();
        if (command.empty() || !fitsGetUrl(command, args))
            return usage();
        const std::string fsCommand = std::string(kFsCommandPrefix) + std::string(command);
        if (mode == "fscommand")
            movie = buildGetUrlMovie({fsCommand}, args, false);
        else if (mode == "repeat")
            movie = buildGetUrlMovie({fsCommand}, args, true);
        else if (mode == "link")
            movie = buildGetUrlMovie(splitAddresses(command), args, false);
        else if (mode == "button")
            movie = buildButtonMovie(command, args);
        else
            return usage();
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
    if (file)
        file.close();
    if (!file) {
        std::fprintf(stderr, "swfwriter: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
