// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The buttons a movie shows, read from its definitions and its main timeline: what a screen
// reader is told of them.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/core/utf8.h"
#include "menu/core/movie.h"
#include "menu/core/swf_reader.h"

namespace menu {

namespace {

// Rectangles and matrices are kept in twips until Describe and FindMovieButtons divide by this: a
// stage 11000 twips wide is 550 pixels.
constexpr double kTwipsPerPixel = 20;
// A movie counts its frames in 16 bits; a file with more frames than that, or with more
// different sets of buttons than a menu could have, is not looked through further (a file that
// is made to could otherwise keep the launcher busy, or take its memory, for long).
constexpr std::size_t kMostFrames = 65535;
constexpr std::size_t kMostSets = 256;

// Tag codes read here.
enum : std::uint16_t {
    kEnd = 0,
    kShowFrame = 1,
    kDefineShape = 2,
    kPlaceObject = 4,
    kRemoveObject = 5,
    kDefineButton = 7,
    kDefineFont = 10,
    kDefineText = 11,
    kDefineFontInfo = 13,
    kDefineShape2 = 22,
    kPlaceObject2 = 26,
    kRemoveObject2 = 28,
    kDefineShape3 = 32,
    kDefineText2 = 33,
    kDefineButton2 = 34,
    kDefineEditText = 37,
    kDefineMorphShape = 46,
    kDefineFont2 = 48,
    kDefineFontInfo2 = 62,
    kFileAttributes = 69,
    kPlaceObject3 = 70,
    kDefineFont3 = 75,
    kDefineShape4 = 83,
    kDefineMorphShape2 = 84,
};

// One character a button shows, in the button's coordinates.
struct ButtonPart {
    // A mask, since one character may serve several states: 9 means it is drawn in the up state
    // and also belongs to the hit area.
    std::uint8_t states = 0;  // up 1, over 2, down 4, hit test 8
    std::uint16_t character = 0;
    std::uint16_t depth = 0;
    SwfMatrix matrix = {};
};

// Filled in the order of the file's tags while the stage is being played through. A lookup sees
// just what was defined before it, so a font has to precede the text that uses it.
struct Definitions {
    std::unordered_map<std::uint16_t, SwfRect> bounds;        // shapes and texts
    std::unordered_map<std::uint16_t, std::string> texts;     // edit texts and static texts
    std::unordered_map<std::uint16_t, std::vector<ButtonPart>> buttons;
    std::unordered_map<std::uint16_t, std::vector<std::uint16_t>> fontCodes;  // glyph -> character
    std::uint8_t version = 6;
};

// Text of the movie as UTF-8: movies before version 6 hold the system's 8-bit code page, taken
// here as Latin-1.
std::string MovieText(std::string_view text, std::uint8_t version)
{
    if (version >= 6)
        return std::string(text);
    // Each byte is taken as a code point; the cast keeps bytes above 0x7F from turning negative.
    // 0xE9 becomes the two bytes C3 A9, "é".
    std::string out;
    for (const char c : text)
        korvane::AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

// The text an HTML edit text shows: its tags dropped, its entities read, a line break a blank.
std::string HtmlText(std::string_view html)
{
    static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", " "}};
    std::string out;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            // A tag that is not closed swallows the rest of the text: the view then runs to the
            // end and so does i.
            const std::size_t close = html.find('>', i);
            const std::string_view tag = html.substr(i, close == std::string_view::npos ? html.size() - i : close - i);
            if (tag.starts_with("<br") || tag.starts_with("<BR") || tag.starts_with("</p") || tag.starts_with("</P"))
                out += ' ';
            i = close == std::string_view::npos ? html.size() : close + 1;
            continue;
        }
        bool entity = false;
        if (html[i] == '&') {
            // One pass, with i moved beyond the whole entity, so the result is not read again:
            // "&amp;lt;" gives "&lt;", not "<". An "&" that begins none of these names is copied
            // as it stands.
            for (const auto& [name, text] : kEntities) {
                if (html.substr(i).starts_with(name)) {
                    out += text;
                    i += name.size();
                    entity = true;
                    break;
                }
            }
        }
        if (!entity)
            out += html[i++];
    }
    return out;
}

// Blanks, tabs and line ends run together into one blank; none at either end.
std::string Collapse(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // The blank is held back until a visible character follows, which drops it at the end;
            // at the start out is still empty, so none is noted. "  a \n b " gives "a b".
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The text is the last field, so each optional field before it must be skipped exactly when its
// flag is set, in this order; one wrong skip would make the text start in the middle of another
// field. The bounds are stored first and stay even if the rest cannot be read.
void ReadEditText(SwfReader& tag, Definitions& defs)
{
    const std::uint16_t id = tag.U16();
    defs.bounds[id] = tag.Rect();
    const std::uint8_t flags = tag.U8();
    const std::uint8_t more = tag.U8();
    if (flags & 0x01)
        tag.Skip(2);  // font
    if (more & 0x80)
        tag.String();  // font class
    if (flags & 0x01)
        tag.Skip(2);  // height
    if (flags & 0x04)
        tag.Skip(4);  // colour
    if (flags & 0x02)
        tag.Skip(2);  // maximum length
    if (more & 0x20)
        tag.Skip(9);  // layout
    tag.String();     // variable
    // A password field is not read out.
    if (!(flags & 0x80) || (flags & 0x10))
        return;
    // The code page is converted before the tags and entities are read, so HtmlText works on UTF-8
    // whatever the movie's version.
    const std::string text = MovieText(tag.String(), defs.version);
    defs.texts[id] = Collapse((more & 0x02) ? HtmlText(text) : text);
}

// DefineText, DefineText2: glyphs of a font, whose code table gives their characters.
void ReadStaticText(SwfReader& tag, bool alpha, Definitions& defs)
{
    const std::uint16_t id = tag.U16();
    defs.bounds[id] = tag.Rect();
    tag.Matrix();
    // The widths in bits of the two numbers that make up each glyph entry below, the same for all
    // the records of this text.
    const int glyphBits = tag.U8();
    const int advanceBits = tag.U8();
    std::string text;
    // Kept from one record to the next, because a record that names no font goes on in the font
    // before it. It stays null while the font has no known code table, and the glyphs then add no
    // characters.
    const std::vector<std::uint16_t>* codes = nullptr;
    for (;;) {
        const std::uint8_t flags = tag.U8();
        if (flags == 0)
            break;
        if (flags & 0x08) {
            const auto font = defs.fontCodes.find(tag.U16());
            codes = font == defs.fontCodes.end() ? nullptr : &font->second;
        }
        if (flags & 0x04)
            tag.Skip(alpha ? 4 : 3);
        if (flags & 0x01)
            tag.Skip(2);
        if (flags & 0x02) {
            tag.Skip(2);
            text += ' ';  // a record of its own line
        }
        // The height hangs on the same flag as the font, but it is stored after the colour and the
        // offsets, so it cannot be skipped together with the font's id.
        if (flags & 0x08)
            tag.Skip(2);
        const int count = tag.U8();
        for (int i = 0; i < count; ++i) {
            // Both numbers are read even when the glyph has no known character; otherwise the next
            // entry would start at the wrong bit.
            const std::uint32_t glyph = tag.Bits(glyphBits);
            tag.Bits(advanceBits);
            if (codes && glyph < codes->size())
                korvane::AppendUtf8(text, (*codes)[glyph]);
        }
        // The entries may stop in the middle of a byte, while the next record starts on a whole
        // one.
        tag.Align();
    }
    defs.texts[id] = Collapse(text);
}

// DefineFont2, DefineFont3: the code table, after the glyphs' offsets and shapes.
void ReadFont(SwfReader& tag, Definitions& defs)
{
    const std::uint16_t id = tag.U16();
    const std::uint8_t flags = tag.U8();
    tag.Skip(1);  // language
    // The inner read takes the length byte first, then that many bytes are skipped.
    tag.Skip(tag.U8());  // name
    const std::uint16_t glyphs = tag.U16();
    if (glyphs == 0)
        return;
    const bool wideOffsets = flags & 0x08;
    const bool wideCodes = flags & 0x04;
    // The code table's offset counts from here, the start of the offset table, and not from the
    // start of the tag.
    const unsigned char* offsets = tag.Position();
    tag.Skip(std::size_t{glyphs} * (wideOffsets ? 4 : 2));
    const std::uint32_t codeTable = wideOffsets ? tag.U32() : tag.U16();
    const std::size_t read = static_cast<std::size_t>(tag.Position() - offsets);
    // An offset pointing back into what was already read would make the unsigned subtraction below
    // wrap to a huge skip. With 3 glyphs and narrow offsets, 6 + 2 = 8 bytes are read, so a code
    // table at 50 leaves 42 to skip.
    if (codeTable < read)
        return;
    tag.Skip(codeTable - read);
    // Filled aside and stored once complete: if the data runs out, the font has no table rather
    // than one padded with zeros.
    std::vector<std::uint16_t> codes(glyphs);
    for (std::uint16_t& code : codes)
        code = wideCodes ? tag.U16() : tag.U8();
    defs.fontCodes[id] = std::move(codes);
}

// DefineFontInfo, DefineFontInfo2: the code table of a DefineFont, all that follows.
void ReadFontInfo(SwfReader& tag, bool second, Definitions& defs)
{
    const std::uint16_t id = tag.U16();
    tag.Skip(tag.U8());  // name
    const bool wideCodes = (tag.U8() & 0x01) != 0;
    if (second)
        tag.Skip(1);  // language
    std::vector<std::uint16_t> codes;
    // No count of glyphs is stored in this tag, so its end is what closes the table.
    while (!tag.AtEnd())
        codes.push_back(wideCodes ? tag.U16() : tag.U8());
    defs.fontCodes[id] = std::move(codes);
}

// Moves past a filter list so that the blend mode and the next button record are read from the
// right place. Filters carry no length of their own: each size here counts the bytes after the
// type byte, and an unknown type throws because there is no telling where the next one starts.
// FindMovieButtons catches that and leaves the button out.
void SkipFilters(SwfReader& tag)
{
    for (int n = tag.U8(); n > 0; --n) {
        switch (tag.U8()) {
        case 0: tag.Skip(23); break;  // drop shadow
        case 1: tag.Skip(9); break;   // blur
        case 2: tag.Skip(15); break;  // glow
        case 3: tag.Skip(27); break;  // bevel
        case 4:                       // gradient glow, gradient bevel
        // Five bytes for each colour (four of colour, one of ratio) and 19 fixed ones: a gradient
        // of 2 colours skips 29.
        case 7: tag.Skip(tag.U8() * 5u + 19); break;
        case 5: {                     // convolution
            const unsigned x = tag.U8(), y = tag.U8();
            // Four bytes for each cell of the x by y matrix, with 8 before it and 5 after: a 3 by
            // 3 matrix skips 49.
            tag.Skip(8 + 4u * x * y + 5);
            break;
        }
        case 6: tag.Skip(80); break;  // colour matrix
        default: throw SwfReader::End{};
        }
    }
}

// Reads the button's records up to the zero byte that closes them; the actions that follow are
// left unread. The parts are stored at the end, so a record that cannot be read leaves the button
// undefined instead of half described.
void ReadButton(SwfReader& tag, bool second, Definitions& defs)
{
    const std::uint16_t id = tag.U16();
    if (second)
        tag.Skip(3);  // flags, offset of the actions
    std::vector<ButtonPart> parts;
    for (;;) {
        const std::uint8_t flags = tag.U8();
        if (flags == 0)
            break;
        ButtonPart part{.states = static_cast<std::uint8_t>(flags & 0x0F)};
        part.character = tag.U16();
        part.depth = tag.U16();
        part.matrix = tag.Matrix();
        if (second) {
            tag.ColorTransform(true);
            if (flags & 0x10)
                SkipFilters(tag);
            if (flags & 0x20)
                tag.Skip(1);  // blend mode
        }
        parts.push_back(part);
    }
    // Describe joins the texts in this order, so depth decides how the name reads; parts at the
    // same depth keep the order of the file.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const ButtonPart& a, const ButtonPart& b) { return a.depth < b.depth; });
    defs.buttons[id] = std::move(parts);
}

// What the main timeline holds at a depth.
struct Placed {
    std::uint16_t character = 0;
    SwfMatrix matrix;
};

// Applies one placement tag to the stage, which maps a depth to what stands there. The newer tags
// may leave out the character or the matrix, and what is left out comes from the entry being
// changed, if there is one.
void Place(SwfReader& tag, std::uint16_t code, std::map<std::uint16_t, Placed>& stage)
{
    if (code == kPlaceObject) {
        const std::uint16_t character = tag.U16();
        const std::uint16_t depth = tag.U16();
        stage[depth] = {character, tag.Matrix()};
        return;
    }
    const std::uint8_t flags = tag.U8();
    std::uint8_t more = 0;
    // This second byte of flags comes before the depth, and the class name after it, so both must
    // be read in their place even though just their effect on the layout matters here.
    if (code == kPlaceObject3)
        more = tag.U8();
    const std::uint16_t depth = tag.U16();
    if (code == kPlaceObject3 && ((more & 0x08) || ((more & 0x10) && (flags & 0x02))))
        tag.String();  // class name
    const bool move = flags & 0x01;
    // A change starts from what stands at the depth: flags 0x05 (move and matrix) keep the
    // character and shift it, flags 0x03 (move and character) swap the character and keep the
    // matrix.
    Placed placed = move && stage.count(depth) ? stage[depth] : Placed{};
    if (flags & 0x02) {
        placed.character = tag.U16();
        if (!move)
            placed.matrix = {};
    }
    if (flags & 0x04)
        placed.matrix = tag.Matrix();
    // A change aimed at an empty depth, with no character given, is dropped; storing it would put
    // a character 0 on the stage.
    if ((flags & 0x02) || stage.count(depth))
        stage[depth] = placed;
}

// Unites the rectangles of the button's parts for the up state and for the hit area, and gathers
// the name from the up state. The name may come out empty; ButtonsOnStage fills it in once the
// order is known.
MovieButton Describe(const std::vector<ButtonPart>& parts, const SwfMatrix& placement, const Definitions& defs)
{
    MovieButton button;
    SwfRect drawn, hit;
    for (const ButtonPart& part : parts) {
        const auto bounds = defs.bounds.find(part.character);
        // The part's matrix applies first, within the button, and the button's placement on the
        // stage second. A character with no recorded bounds, such as a clip, counts as a default
        // rectangle.
        const SwfRect rect = bounds == defs.bounds.end() ? SwfRect{}
                                                         : bounds->second.Transformed(part.matrix.Then(placement));
        if (part.states & 0x01) {
            drawn.Unite(rect);
            const auto text = defs.texts.find(part.character);
            if (text != defs.texts.end() && !text->second.empty())
                button.name += (button.name.empty() ? "" : " ") + text->second;
        }
        if (part.states & 0x08)
            hit.Unite(rect);
    }
    // An invisible button laid over a picture has just a hit area, and this is what gives it a
    // place. When both are empty, the position and size stay 0.
    const SwfRect& where = drawn.Empty() ? hit : drawn;
    if (!where.Empty()) {
        button.x = where.xMin / kTwipsPerPixel;
        button.y = where.yMin / kTwipsPerPixel;
        button.width = (where.xMax - where.xMin) / kTwipsPerPixel;
        button.height = (where.yMax - where.yMin) / kTwipsPerPixel;
    }
    return button;
}

std::vector<MovieButton> ButtonsOnStage(const std::map<std::uint16_t, Placed>& stage, const Definitions& defs)
{
    std::vector<MovieButton> buttons;
    // The map runs through the depths in rising order, which is the order the stable sort below
    // keeps for buttons with the same corner.
    for (const auto& [depth, placed] : stage) {
        const auto parts = defs.buttons.find(placed.character);
        if (parts != defs.buttons.end())
            buttons.push_back(Describe(parts->second, placed.matrix, defs));
    }
    // Depth order breaks ties.
    std::stable_sort(buttons.begin(), buttons.end(), [](const MovieButton& a, const MovieButton& b) {
        // Rows are not rounded: a button at y 10.05 comes before one at y 10.1, even if it lies
        // further right.
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    // Done after sorting, as the number is the place among all the buttons, named ones included: a
    // nameless button after "Jouer" is "Bouton 2".
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].name.empty())
            buttons[i].name = "Bouton " + std::to_string(i + 1);
    }
    return buttons;
}

// Calls tagAt(code, tag, start, end) for each tag of the main timeline, start and end framing its
// header and data; stops after End.
template <class TagAt>
void WalkTags(SwfReader r, TagAt&& tagAt)
{
    // The reader is a copy, so the caller's stays at the first tag. NextTag moves this one past
    // the whole tag before tagAt runs, so whatever tagAt reads, or fails to read, does not shift
    // the next tag. End itself is passed to tagAt too, which lets a copy of the movie keep it.
    while (!r.AtEnd()) {
        const unsigned char* start = r.Position();
        SwfTag tag = NextTag(r);
        tagAt(tag.code, tag.data, start, r.Position());
        if (tag.code == kEnd)
            return;
    }
}

}  // namespace

// Plays the main timeline through once: definitions are collected, placements and removals change
// the stage, and each ShowFrame records the buttons then standing on it. If the tags cannot be
// read further, the frames found so far are returned.
MovieButtons FindMovieButtons(const std::vector<unsigned char>& body, std::uint8_t version)
{
    MovieButtons found;
    Definitions defs;
    defs.version = version;
    std::map<std::uint16_t, Placed> stage;
    // True at the start so that the first frame builds a set; from then on found.frames is not
    // empty and the calls to back() in show are valid.
    bool changed = true;  // the stage, since the last frame
    const auto show = [&] {
        if (found.frames.size() >= kMostFrames)
            return;
        if (!changed) {
            found.frames.push_back(found.frames.back());
            return;
        }
        changed = false;
        std::vector<MovieButton> buttons = ButtonsOnStage(stage, defs);
        // Frames with equal buttons share one set: a stage showing A, then B, then A again gives
        // two sets and the frames 0, 1, 0.
        const auto same = std::find(found.sets.begin(), found.sets.end(), buttons);
        // With the table of sets full, a frame with new buttons repeats the set of the frame
        // before it, so frames still has one entry per frame and each index stays valid.
        if (same == found.sets.end() && found.sets.size() >= kMostSets) {
            found.frames.push_back(found.frames.back());
            return;
        }
        // For a new set, same is the end, so the index equals the current size, which is where
        // push_back then puts it. The index is taken first because push_back may invalidate same.
        found.frames.push_back(static_cast<std::size_t>(same - found.sets.begin()));
        if (same == found.sets.end())
            found.sets.push_back(std::move(buttons));
    };
    try {
        SwfRect rect;
        SwfReader tags = TagsOf(body.data(), body.data() + body.size(), &rect);
        // A difference, since the stage rectangle need not start at 0.
        found.stageWidth = (rect.xMax - rect.xMin) / kTwipsPerPixel;
        found.stageHeight = (rect.yMax - rect.yMin) / kTwipsPerPixel;
        WalkTags(tags, [&](std::uint16_t code, SwfReader& tag, const unsigned char*, const unsigned char*) {
            // A definition that cannot be read is left out; the others still count.
            try {
                switch (code) {
                case kShowFrame:
                    show();
                    break;
                case kDefineShape:
                case kDefineShape2:
                case kDefineShape3:
                case kDefineShape4:
                case kDefineMorphShape:
                case kDefineMorphShape2: {
                    // The bounds directly follow the id in all these tags, so the outlines need
                    // not be read. For a morph shape they are those of its starting shape.
                    const std::uint16_t id = tag.U16();
                    defs.bounds[id] = tag.Rect();
                    break;
                }
                case kDefineText:
                case kDefineText2:
                    ReadStaticText(tag, code == kDefineText2, defs);
                    break;
                case kDefineEditText:
                    ReadEditText(tag, defs);
                    break;
                case kDefineFont2:
                case kDefineFont3:
                    ReadFont(tag, defs);
                    break;
                case kDefineFontInfo:
                case kDefineFontInfo2:
                    ReadFontInfo(tag, code == kDefineFontInfo2, defs);
                    break;
                case kDefineButton:
                case kDefineButton2:
                    ReadButton(tag, code == kDefineButton2, defs);
                    break;
                case kPlaceObject:
                case kPlaceObject2:
                case kPlaceObject3:
                    // Set before the tag is read, so it holds even if reading fails. At worst the
                    // next frame builds its buttons again and finds the set it already had.
                    changed = true;
                    Place(tag, code, stage);
                    break;
                case kRemoveObject:
                    changed = true;
                    // The older tag names the character before the depth; the depth alone tells
                    // what to remove.
                    tag.Skip(2);
                    stage.erase(tag.U16());
                    break;
                case kRemoveObject2:
                    changed = true;
                    stage.erase(tag.U16());
                    break;
                default:
                    break;
                }
            } catch (const SwfReader::End&) {
            }
        });
    } catch (const SwfReader::End&) {
    }
    return found;
}

// Copies the tags as they are and puts a DoAction in front of each ShowFrame. Unlike
// FindMovieButtons, it gives nothing at all when the data breaks off, as a partial movie would be
// of no use to the player.
std::vector<unsigned char> MovieWithFrameCommands(const std::vector<unsigned char>& body, std::uint8_t version)
{
    // DoAction: GetURL("FSCommand:" + the command, the frame's number), End.
    const auto frameScript = [](std::size_t frame) {
        const std::string url = std::string("FSCommand:") + kFrameCommand;
        const std::string target = std::to_string(frame);
        std::vector<unsigned char> action;
        // Both strings with their closing NULs: for frame 0, 23 + 1 + 1 + 1 = 26. The End byte
        // added last lies outside this length.
        const std::size_t payload = url.size() + 1 + target.size() + 1;
        action.push_back(0x83);
        action.push_back(static_cast<unsigned char>(payload & 0xFF));
        action.push_back(static_cast<unsigned char>(payload >> 8));
        action.insert(action.end(), url.begin(), url.end());
        action.push_back(0);
        action.insert(action.end(), target.begin(), target.end());
        action.push_back(0);
        action.push_back(0);  // End
        std::vector<unsigned char> tag;
        const std::size_t length = action.size();  // well under 63: a short header
        // A short header is the tag code in the upper ten bits and the length in the lower six,
        // low byte first. For frame 0 the action is 30 bytes long: 12 * 64 + 30 = 798, written as
        // 1E 03.
        tag.push_back(static_cast<unsigned char>(((12u << 6) | length) & 0xFF));
        tag.push_back(static_cast<unsigned char>((12u << 6 | length) >> 8));
        tag.insert(tag.end(), action.begin(), action.end());
        return tag;
    };
    // The four zeros hold the place of the total length, known once all the tags are copied.
    std::vector<unsigned char> out = {'F', 'W', 'S', version, 0, 0, 0, 0};
    bool script3 = false;
    try {
        SwfReader tags = TagsOf(body.data(), body.data() + body.size());
        // Everything before the first tag is copied unchanged: the stage rectangle, the frame rate
        // and the frame count. The count stays right because the added tags show no frame.
        out.insert(out.end(), body.data(), tags.Position());
        std::size_t frame = 0;
        WalkTags(tags, [&](std::uint16_t code, SwfReader& tag, const unsigned char* start, const unsigned char* end) {
            if (code == kFileAttributes && (tag.U8() & 0x08))
                script3 = true;
            // The script goes before the ShowFrame, so it belongs to the frame being closed; after
            // it, it would run one frame late. Counting matches FindMovieButtons, with the same
            // limit, so the number sent is an index into MovieButtons::frames. Frames beyond the
            // limit are copied without a script.
            if (code == kShowFrame && frame < kMostFrames) {
                const std::vector<unsigned char> script = frameScript(frame++);
                out.insert(out.end(), script.begin(), script.end());
            }
            out.insert(out.end(), start, end);
        });
    } catch (const SwfReader::End&) {
        return {};
    }
    // Checked after the walk, since the flag turns up among the tags; the copy made meanwhile is
    // dropped.
    if (script3)
        return {};
    const auto length = static_cast<std::uint32_t>(out.size());
    // Low byte first, counting the 8 bytes of the header: a movie of 1000 bytes gets E8 03 00 00.
    for (int i = 0; i < 4; ++i)
        out[4 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(length >> (8 * i));
    return out;
}

}  // namespace menu
