// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/tools/swf_encoder.h"

#include <algorithm>

namespace swf {

// Serialises SWF tag bodies, actions and the file header into byte vectors. Whole-byte fields go
// straight into a ByteWriter, while bit-packed structures are built in their own BitWriter and
// appended after Flush(), so each starts and ends on a byte boundary. SignedBits() picks the field
// widths, which are written ahead of the fields they describe. The tag builders return bodies
// only: WriteTag() puts a header in front of a body, and WrapMovie() comes last, once the tag
// stream is complete.
void BitWriter::Ub(std::uint32_t value, int nbits)
{
    // Bits above nbits are dropped, which is what lets Sb() pass a negative number: -3 in 3 bits
    // comes out as 101. A width of 0 writes nothing.
    for (int i = nbits - 1; i >= 0; --i) {
        acc_ = static_cast<std::uint8_t>((static_cast<std::uint32_t>(acc_) << 1U) | ((value >> i) & 1U));
        if (++used_ == 8) {
            out_.push_back(acc_);
            acc_ = 0;
            used_ = 0;
        }
    }
}

Bytes BitWriter::Flush()
{
    // Topping up to eight bits makes Ub() push the last byte itself. Without the test, an aligned
    // writer would gain a whole extra zero byte.
    if (used_ > 0)
        Ub(0, 8 - used_);
    Bytes done;
    // The swap empties out_, and acc_ and used_ are already zero here, so the writer can be used
    // again from the start.
    done.swap(out_);
    return done;
}

int SignedBits(std::int32_t v)
{
    // Complementing a negative value gives -v - 1, so -8 becomes 7 and takes 4 bits while +8 takes
    // 5. It also avoids the overflow that negating the smallest integer would cause.
    std::uint32_t magnitude = v < 0 ? ~static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    // Tests v and not magnitude, because -1 also has magnitude 0 yet still needs its sign bit.
    if (v == 0)
        return 0;
    int bits = 1;  // sign bit
    while (magnitude != 0) {
        ++bits;
        magnitude >>= 1;
    }
    return bits;
}

int SignedBits(std::initializer_list<std::int32_t> values)
{
    // Fields that share one width need the widest of their values; an empty or all-zero list gives
    // 0.
    int bits = 0;
    for (std::int32_t v : values) {
        const int n = SignedBits(v);
        if (n > bits)
            bits = n;
    }
    return bits;
}

Bytes EncodeRect(const Rect& r)
{
    const int nbits = SignedBits({r.xMin, r.xMax, r.yMin, r.yMax});
    BitWriter bw;
    // A 5-bit count reaches 31, so coordinates must stay within -2^30 to 2^30 - 1. A 4000 x 3000
    // twip stage needs 13 bits per field: 5 + 4 * 13 = 57 bits, padded to 8 bytes.
    bw.Ub(static_cast<std::uint32_t>(nbits), 5);
    bw.Sb(r.xMin, nbits);
    bw.Sb(r.xMax, nbits);
    bw.Sb(r.yMin, nbits);
    bw.Sb(r.yMax, nbits);
    return bw.Flush();
}

Bytes EncodeTranslate(std::int32_t tx, std::int32_t ty)
{
    const int nbits = SignedBits({tx, ty});
    BitWriter bw;
    bw.Flag(false);
    bw.Flag(false);
    bw.Ub(static_cast<std::uint32_t>(nbits), 5);
    bw.Sb(tx, nbits);
    bw.Sb(ty, nbits);
    return bw.Flush();
}

Bytes EncodeIdentityColorTransform()
{
    BitWriter bw;
    bw.Flag(false);
    bw.Flag(false);
    bw.Ub(0, 4);
    return bw.Flush();
}

void WriteTag(ByteWriter& out, std::uint16_t code, const Bytes& body)
{
    const std::size_t length = body.size();
    // Length 63 must take the long form too, since 0x3F in the short field is the marker for it. A
    // background colour (code 9, 3 bytes) gets the short header 0x0243.
    if (length < 0x3F) {
        out.U16(static_cast<std::uint16_t>((static_cast<std::size_t>(code) << 6U) | length));
    } else {
        out.U16(static_cast<std::uint16_t>((code << 6) | 0x3F));
        out.U32(static_cast<std::uint32_t>(length));
    }
    out.Append(body);
}

Bytes SetBackgroundColor(Rgb c)
{
    ByteWriter w;
    w.Color(c);
    return w.Data();
}

Bytes DefineRectangleShape(std::uint16_t shapeId, const Rect& r, Rgb fill, Rgb line, std::uint16_t lineWidth,
                           std::int32_t radius)
{
    ByteWriter w;
    w.U16(shapeId);
    // The stroke is centred on the path, so half of it falls outside the rectangle; an odd width
    // rounds down.
    const std::int32_t halfLine = lineWidth / 2;
    w.Append(EncodeRect({r.xMin - halfLine, r.xMax + halfLine, r.yMin - halfLine, r.yMax + halfLine}));

    w.U8(1);
    w.U8(0x00);
    w.Color(fill);
    w.U8(1);
    w.U16(lineWidth);
    w.Color(line);

    BitWriter bw;
    bw.Ub(1, 4);  // NumFillBits
    bw.Ub(1, 4);  // NumLineBits

    bw.Flag(false);  // not an edge
    bw.Flag(false);  // StateNewStyles
    bw.Flag(true);   // StateLineStyle
    bw.Flag(true);   // StateFillStyle1
    bw.Flag(false);  // StateFillStyle0
    bw.Flag(true);   // StateMoveTo
    // Starting just past the top-left corner lets the last corner curve close the outline here.
    // The radius must not exceed half the shorter side, or the straight edges below turn negative.
    const std::int32_t startX = r.xMin + radius;
    const int moveBits = SignedBits({startX, r.yMin});
    bw.Ub(static_cast<std::uint32_t>(moveBits), 5);
    bw.Sb(startX, moveBits);
    bw.Sb(r.yMin, moveBits);
    bw.Ub(1, 1);  // FillStyle1 -> fill style #1
    bw.Ub(1, 1);  // LineStyle  -> line style #1

    // The format stores the width minus 2, so short deltas are widened to 2 bits. The 4-bit count
    // tops out at 17 bits, which limits an edge to 65535 twips.
    const auto edge = [&bw](bool vertical, std::int32_t delta) {
        int width = SignedBits(delta);
        if (width < 2)
            width = 2;
        bw.Flag(true);  // edge
        bw.Flag(true);  // straight
        bw.Ub(static_cast<std::uint32_t>(width - 2), 4);
        bw.Flag(false);  // GeneralLineFlag: horizontal or vertical only
        bw.Flag(vertical);
        bw.Sb(delta, width);
    };
    // The control point is relative to the current point, and the anchor is relative to the
    // control point. All four deltas share one width: radius 100 needs 8 bits, stored as 6.
    const auto corner = [&bw, radius](std::int32_t controlX, std::int32_t controlY, std::int32_t anchorX,
                                      std::int32_t anchorY) {
        if (radius == 0)
            return;
        const int width = std::max(2, SignedBits({controlX, controlY, anchorX, anchorY}));
        bw.Flag(true);   // edge
        bw.Flag(false);  // curved
        bw.Ub(static_cast<std::uint32_t>(width - 2), 4);
        bw.Sb(controlX, width);
        bw.Sb(controlY, width);
        bw.Sb(anchorX, width);
        bw.Sb(anchorY, width);
    };
    // Each side gives up one radius at both ends: 2000 twips with radius 100 leaves a straight run
    // of 1800.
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

    bw.Flag(false);  // not an edge
    bw.Ub(0, 5);     // no state flags: end of shape
    w.Append(bw.Flush());
    return w.Data();
}

Bytes PlaceObject2(std::uint16_t depth, std::uint16_t characterId, std::int32_t tx, std::int32_t ty)
{
    ByteWriter w;
    w.U8(0x06);
    w.U16(depth);
    w.U16(characterId);
    w.Append(EncodeTranslate(tx, ty));
    return w.Data();
}

Bytes RemoveObject2(std::uint16_t depth)
{
    ByteWriter w;
    w.U16(depth);
    return w.Data();
}

void ActionGetUrl(ByteWriter& w, std::string_view url, std::string_view target)
{
    w.U8(kActionGetUrl);
    // Each + 1 counts a terminating NUL. "FSCommand:quit" with empty args gives 14 + 1 + 0 + 1 =
    // 16. The sum must fit 16 bits, a limit callers have to keep.
    w.U16(static_cast<std::uint16_t>(url.size() + 1 + target.size() + 1));
    w.CString(url);
    w.CString(target);
}

void ActionFsCommand(ByteWriter& w, std::string_view command, std::string_view args)
{
    // The temporary string lives until the call returns, so the view made from it stays valid
    // throughout.
    ActionGetUrl(w, std::string(kFsCommandPrefix) + std::string(command), args);
}

Bytes DoActionHideMenuAndStop()
{
    ByteWriter w;
    ActionFsCommand(w, "showmenu", "false");
    w.U8(kActionStop);
    w.U8(kActionEnd);
    return w.Data();
}

Bytes DoActionGetUrls(const std::vector<std::string_view>& urls, std::string_view target, bool stop)
{
    ByteWriter w;
    for (const std::string_view url : urls)
        ActionGetUrl(w, url, target);
    if (stop)
        w.U8(kActionStop);
    w.U8(kActionEnd);
    return w.Data();
}

Bytes DefineButton2(std::uint16_t buttonId, const std::vector<ButtonRecord>& buttonRecords, const Bytes& actions)
{
    // Built apart from the tag because the offset written before the records depends on their
    // total size.
    ByteWriter records;
    for (const ButtonRecord& record : buttonRecords) {
        records.U8(record.states);
        records.U16(record.characterId);
        records.U16(record.depth);
        records.Append(EncodeTranslate(0, 0));
        records.Append(EncodeIdentityColorTransform());
    }
    records.U8(0x00);

    ByteWriter w;
    w.U16(buttonId);
    w.U8(0x00);
    // The offset counts its own 2 bytes. One record takes 7 bytes and the end marker 1, so a
    // single-record button has offset 10.
    w.U16(static_cast<std::uint16_t>(2 + records.Size()));
    w.Append(records.Data());

    w.U16(0);
    w.U16(0x0008);
    w.Append(actions);
    w.U8(kActionEnd);
    return w.Data();
}

Bytes DefineButton2FsCommand(std::uint16_t buttonId, const std::vector<ButtonRecord>& buttonRecords,
                             std::string_view command, std::string_view args)
{
    ByteWriter actions;
    ActionFsCommand(actions, command, args);
    return DefineButton2(buttonId, buttonRecords, actions.Data());
}

namespace {

// The start of a DefineFont2 tag: the font's id, its flags (wide character codes), its language
// (Latin) and its name.
void FontHeader(ByteWriter& w, std::uint16_t fontId, std::string_view name)
{
    w.U16(fontId);
    w.U8(0x04);
    w.U8(1);
    // The length is a single byte counting bytes, not characters, so a name must stay within 255.
    w.U8(static_cast<std::uint8_t>(name.size()));
    for (char c : name)
        w.U8(static_cast<std::uint8_t>(c));
}

}  // namespace

Bytes DefineGlyphFont(std::uint16_t fontId, std::string_view name, const std::u16string& characters)
{
    ByteWriter w;
    FontHeader(w, fontId, name);
    const auto glyphs = static_cast<std::uint16_t>(characters.size());
    w.U16(glyphs);
    constexpr std::uint16_t kShapeBytes = 2;
    // Offsets count from the start of the offset table, which is followed by the code table's own
    // offset. With 3 glyphs the table value is 8, the shapes sit at 8, 10 and 12, and the codes
    // start at 14.
    const std::uint16_t table = static_cast<std::uint16_t>(2 * glyphs + 2);
    for (std::uint16_t i = 0; i < glyphs; ++i)
        w.U16(static_cast<std::uint16_t>(table + i * kShapeBytes));
    w.U16(static_cast<std::uint16_t>(table + glyphs * kShapeBytes));
    for (std::uint16_t i = 0; i < glyphs; ++i) {
        w.U8(0x10);
        w.U8(0x00);
    }
    // Codes must follow the order of the shapes, since DefineStaticText() refers to glyphs by
    // index.
    for (const char16_t c : characters)
        w.U16(static_cast<std::uint16_t>(c));
    return w.Data();
}

Bytes DefineStaticText(std::uint16_t characterId, const Rect& bounds, std::uint16_t fontId, int sizePx,
                       std::size_t glyphs)
{
    ByteWriter w;
    w.U16(characterId);
    w.Append(EncodeRect(bounds));
    w.Append(EncodeTranslate(0, 0));
    // Sized from the count, so every index fits; the minimum of 1 keeps the width nonzero when
    // there are no glyphs.
    const int glyphBits = std::max(1, SignedBits(static_cast<std::int32_t>(glyphs)));
    // Every glyph advances by half the text height: 12 px gives 120 twips, an 8-bit signed field.
    const std::int32_t advance = sizePx * kTwipsPerPixel / 2;
    const int advanceBits = SignedBits(advance);
    w.U8(static_cast<std::uint8_t>(glyphBits));
    w.U8(static_cast<std::uint8_t>(advanceBits));
    w.U8(0x8F);
    w.U16(fontId);
    w.Color({0x00, 0x00, 0x00});
    w.U16(static_cast<std::uint16_t>(bounds.xMin));
    // The text's baseline sits on the bottom edge of the bounds. Both offsets are 16-bit, so the
    // bounds must fit that range.
    w.U16(static_cast<std::uint16_t>(bounds.yMax));
    w.U16(static_cast<std::uint16_t>(sizePx * kTwipsPerPixel));
    // The count is one byte while the loop below writes every entry, so a line must hold at most
    // 255 glyphs.
    w.U8(static_cast<std::uint8_t>(glyphs));
    BitWriter bw;
    for (std::size_t i = 0; i < glyphs; ++i) {
        bw.Ub(static_cast<std::uint32_t>(i), glyphBits);
        bw.Sb(advance, advanceBits);
    }
    w.Append(bw.Flush());
    w.U8(0);
    return w.Data();
}

Bytes DefineDeviceFont(std::uint16_t fontId, std::string_view name)
{
    ByteWriter w;
    FontHeader(w, fontId, name);
    w.U16(0);
    w.U16(2);
    return w.Data();
}

Bytes DefineCaption(std::uint16_t characterId, const Rect& bounds, const TextStyle& style, std::string_view text)
{
    ByteWriter w;
    w.U16(characterId);
    w.Append(EncodeRect(bounds));
    w.U8(0x8D);
    w.U8(0x30);
    w.U16(style.fontId);
    // Height is stored in twips, so 16 px becomes 320; the product must fit 16 bits.
    w.U16(static_cast<std::uint16_t>(style.sizePx * kTwipsPerPixel));
    w.Color(style.color);
    w.U8(0xFF);  // opaque
    w.U8(2);
    w.U16(0);
    w.U16(0);
    w.U16(0);
    w.U16(0);
    w.CString("");
    w.CString(text);
    return w.Data();
}

Bytes WrapMovie(const ByteWriter& tags, std::uint16_t frameCount, std::int32_t stageWidth,
                std::int32_t stageHeight)
{
    ByteWriter rest;
    // The stage size is taken in twips and not converted here: a 200 x 150 px stage is passed as
    // 4000 and 3000.
    rest.Append(EncodeRect({0, stageWidth, 0, stageHeight}));
    rest.U16(kFrameRate);
    rest.U16(frameCount);
    // The tags are copied as they are, so they must already include the closing End tag, and
    // frameCount has to match their ShowFrame tags.
    rest.Append(tags.Data());

    ByteWriter file;
    file.U8('F');
    file.U8('W');
    file.U8('S');
    file.U8(kSwfVersion);
    // The 8 covers the signature (3), the version (1) and this length field (4). Everything after
    // it is assembled first so that its size is known.
    file.U32(static_cast<std::uint32_t>(8 + rest.Size()));
    file.Append(rest.Data());
    return file.Data();
}

}  // namespace swf
