// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/tools/swf_encoder.h"

#include <algorithm>

namespace swf {

void BitWriter::Ub(std::uint32_t value, int nbits)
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

Bytes BitWriter::Flush()
{
    if (used_ > 0)
        Ub(0, 8 - used_);
    Bytes done;
    done.swap(out_);
    return done;
}

int SignedBits(std::int32_t v)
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

int SignedBits(std::initializer_list<std::int32_t> values)
{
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
    const int nbits = SignedBits({r.x_min, r.x_max, r.y_min, r.y_max});
    BitWriter bw;
    bw.Ub(static_cast<std::uint32_t>(nbits), 5);
    bw.Sb(r.x_min, nbits);
    bw.Sb(r.x_max, nbits);
    bw.Sb(r.y_min, nbits);
    bw.Sb(r.y_max, nbits);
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

Bytes DefineRectangleShape(std::uint16_t shape_id, const Rect& r, Rgb fill, Rgb line, std::uint16_t line_width,
                           std::int32_t radius)
{
    ByteWriter w;
    w.U16(shape_id);
    const std::int32_t half_line = line_width / 2;
    w.Append(EncodeRect({r.x_min - half_line, r.x_max + half_line, r.y_min - half_line, r.y_max + half_line}));

    w.U8(1);
    w.U8(0x00);
    w.Color(fill);
    w.U8(1);
    w.U16(line_width);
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
    const std::int32_t start_x = r.x_min + radius;
    const int move_bits = SignedBits({start_x, r.y_min});
    bw.Ub(static_cast<std::uint32_t>(move_bits), 5);
    bw.Sb(start_x, move_bits);
    bw.Sb(r.y_min, move_bits);
    bw.Ub(1, 1);  // FillStyle1 -> fill style #1
    bw.Ub(1, 1);  // LineStyle  -> line style #1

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
    const auto corner = [&bw, radius](std::int32_t control_x, std::int32_t control_y, std::int32_t anchor_x,
                                      std::int32_t anchor_y) {
        if (radius == 0)
            return;
        const int width = std::max(2, SignedBits({control_x, control_y, anchor_x, anchor_y}));
        bw.Flag(true);   // edge
        bw.Flag(false);  // curved
        bw.Ub(static_cast<std::uint32_t>(width - 2), 4);
        bw.Sb(control_x, width);
        bw.Sb(control_y, width);
        bw.Sb(anchor_x, width);
        bw.Sb(anchor_y, width);
    };
    const std::int32_t width = r.x_max - r.x_min - 2 * radius;
    const std::int32_t height = r.y_max - r.y_min - 2 * radius;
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

Bytes PlaceObject2(std::uint16_t depth, std::uint16_t character_id, std::int32_t tx, std::int32_t ty)
{
    ByteWriter w;
    w.U8(0x06);
    w.U16(depth);
    w.U16(character_id);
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
    w.U16(static_cast<std::uint16_t>(url.size() + 1 + target.size() + 1));
    w.CString(url);
    w.CString(target);
}

void ActionFsCommand(ByteWriter& w, std::string_view command, std::string_view args)
{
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

Bytes DefineButton2(std::uint16_t button_id, const std::vector<ButtonRecord>& button_records, const Bytes& actions)
{
    ByteWriter records;
    for (const ButtonRecord& record : button_records) {
        records.U8(record.states);
        records.U16(record.character_id);
        records.U16(record.depth);
        records.Append(EncodeTranslate(0, 0));
        records.Append(EncodeIdentityColorTransform());
    }
    records.U8(0x00);

    ByteWriter w;
    w.U16(button_id);
    w.U8(0x00);
    w.U16(static_cast<std::uint16_t>(2 + records.Size()));
    w.Append(records.Data());

    w.U16(0);
    w.U16(0x0008);
    w.Append(actions);
    w.U8(kActionEnd);
    return w.Data();
}

Bytes DefineButton2FsCommand(std::uint16_t button_id, const std::vector<ButtonRecord>& button_records,
                             std::string_view command, std::string_view args)
{
    ByteWriter actions;
    ActionFsCommand(actions, command, args);
    return DefineButton2(button_id, button_records, actions.Data());
}

namespace {

// The start of a DefineFont2 tag: the font's id, its flags (wide character codes), its language
// (Latin) and its name.
void FontHeader(ByteWriter& w, std::uint16_t font_id, std::string_view name)
{
    w.U16(font_id);
    w.U8(0x04);
    w.U8(1);
    w.U8(static_cast<std::uint8_t>(name.size()));
    for (char c : name)
        w.U8(static_cast<std::uint8_t>(c));
}

}  // namespace

Bytes DefineGlyphFont(std::uint16_t font_id, std::string_view name, const std::u16string& characters)
{
    ByteWriter w;
    FontHeader(w, font_id, name);
    const auto glyphs = static_cast<std::uint16_t>(characters.size());
    w.U16(glyphs);
    constexpr std::uint16_t kShapeBytes = 2;
    const std::uint16_t table = static_cast<std::uint16_t>(2 * glyphs + 2);
    for (std::uint16_t i = 0; i < glyphs; ++i)
        w.U16(static_cast<std::uint16_t>(table + i * kShapeBytes));
    w.U16(static_cast<std::uint16_t>(table + glyphs * kShapeBytes));
    for (std::uint16_t i = 0; i < glyphs; ++i) {
        w.U8(0x10);
        w.U8(0x00);
    }
    for (const char16_t c : characters)
        w.U16(static_cast<std::uint16_t>(c));
    return w.Data();
}

Bytes DefineStaticText(std::uint16_t character_id, const Rect& bounds, std::uint16_t font_id, int size_px,
                       std::size_t glyphs)
{
    ByteWriter w;
    w.U16(character_id);
    w.Append(EncodeRect(bounds));
    w.Append(EncodeTranslate(0, 0));
    const int glyph_bits = std::max(1, SignedBits(static_cast<std::int32_t>(glyphs)));
    const std::int32_t advance = size_px * kTwipsPerPixel / 2;
    const int advance_bits = SignedBits(advance);
    w.U8(static_cast<std::uint8_t>(glyph_bits));
    w.U8(static_cast<std::uint8_t>(advance_bits));
    w.U8(0x8F);
    w.U16(font_id);
    w.Color({0x00, 0x00, 0x00});
    w.U16(static_cast<std::uint16_t>(bounds.x_min));
    w.U16(static_cast<std::uint16_t>(bounds.y_max));
    w.U16(static_cast<std::uint16_t>(size_px * kTwipsPerPixel));
    w.U8(static_cast<std::uint8_t>(glyphs));
    BitWriter bw;
    for (std::size_t i = 0; i < glyphs; ++i) {
        bw.Ub(static_cast<std::uint32_t>(i), glyph_bits);
        bw.Sb(advance, advance_bits);
    }
    w.Append(bw.Flush());
    w.U8(0);
    return w.Data();
}

Bytes DefineDeviceFont(std::uint16_t font_id, std::string_view name)
{
    ByteWriter w;
    FontHeader(w, font_id, name);
    w.U16(0);
    w.U16(2);
    return w.Data();
}

Bytes DefineCaption(std::uint16_t character_id, const Rect& bounds, const TextStyle& style, std::string_view text)
{
    ByteWriter w;
    w.U16(character_id);
    w.Append(EncodeRect(bounds));
    w.U8(0x8D);
    w.U8(0x30);
    w.U16(style.font_id);
    w.U16(static_cast<std::uint16_t>(style.size_px * kTwipsPerPixel));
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

Bytes WrapMovie(const ByteWriter& tags, std::uint16_t frame_count, std::int32_t stage_width,
                std::int32_t stage_height)
{
    ByteWriter rest;
    rest.Append(EncodeRect({0, stage_width, 0, stage_height}));
    rest.U16(kFrameRate);
    rest.U16(frame_count);
    rest.Append(tags.Data());

    ByteWriter file;
    file.U8('F');
    file.U8('W');
    file.U8('S');
    file.U8(kSwfVersion);
    file.U32(static_cast<std::uint32_t>(8 + rest.Size()));
    file.Append(rest.Data());
    return file.Data();
}

}  // namespace swf
