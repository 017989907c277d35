// swfwriter: writes tiny Flash movies used as fixtures by the menu player tests.
//
//   swfwriter fscommand OUT.swf COMMAND [ARGS]
//       One frame that sends fscommand(COMMAND, ARGS) from a frame script, then
//       stops. A coloured rectangle is drawn so a screenshot shows the movie ran.
//   swfwriter button OUT.swf COMMAND [ARGS]
//       One frame (stopped) holding a single button; releasing the mouse over
//       it sends fscommand(COMMAND, ARGS).
//   swfwriter link OUT.swf URL [TARGET]
//       Like fscommand, but the frame script opens URL in the window TARGET
//       (getURL), as a movie's link to a web page does.
//
// Exit codes: 0 written, 1 the file could not be written, 2 bad arguments.
//
// Everything is written uncompressed ("FWS", version 6) so the fixtures stay
// byte-inspectable. All multi-byte integers are little-endian; bit fields are
// packed most-significant bit first and padded with zero bits to a byte.
// Strings are UTF-8 followed by a single NUL (version 6 movies are UTF-8).
//
// No dependencies beyond the standard library on purpose: the tests build it
// as a host tool and run it at test time.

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
constexpr std::uint16_t kFrameRate = 12 << 8;       // 8.8 fixed point: 12.0 fps

// Tag codes.
constexpr std::uint16_t kTagEnd = 0;
constexpr std::uint16_t kTagShowFrame = 1;
constexpr std::uint16_t kTagDefineShape = 2;
constexpr std::uint16_t kTagSetBackgroundColor = 9;
constexpr std::uint16_t kTagDoAction = 12;
constexpr std::uint16_t kTagPlaceObject2 = 26;
constexpr std::uint16_t kTagDefineButton2 = 34;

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
Bytes defineRectangleShape(std::uint16_t shapeId, const Rect& r, Rgb fill, Rgb line,
                           std::uint16_t lineWidth)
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
    const int moveBits = signedBits({r.xMin, r.yMin});
    bw.ub(static_cast<std::uint32_t>(moveBits), 5);
    bw.sb(r.xMin, moveBits);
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
    const std::int32_t width = r.xMax - r.xMin;
    const std::int32_t height = r.yMax - r.yMin;
    edge(false, width);    // top edge, rightwards
    edge(true, height);    // right edge, downwards
    edge(false, -width);   // bottom edge, leftwards
    edge(true, -height);   // left edge, upwards

    bw.flag(false);  // not an edge
    bw.ub(0, 5);     // no state flags: end of shape
    w.bytes(bw.flush());
    return w.data();
}

// PlaceObject2 placing a new character:
//   UI8 flags = 0x06 (HasMatrix | HasCharacter), UI16 Depth, UI16 CharacterId,
//   MATRIX (identity: shapes are defined in stage coordinates).
Bytes placeObject2(std::uint16_t depth, std::uint16_t characterId)
{
    ByteWriter w;
    w.u8(0x06);
    w.u16(depth);
    w.u16(characterId);
    w.bytes(encodeTranslate(0, 0));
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

// DoAction: action records, then the ActionEndFlag 0x00.
Bytes doActionGetUrlAndStop(std::string_view url, std::string_view target)
{
    ByteWriter w;
    actionGetUrl(w, url, target);
    w.u8(kActionStop);
    w.u8(kActionEnd);
    return w.data();
}

// DefineButton2 with one character used for all four states and one
// release handler:
//   UI16 ButtonId
//   UI8  flags = 0 (TrackAsMenu off; upper 7 bits reserved)
//   UI16 ActionOffset        bytes from this field's first byte to the first
//                            condition-action record
//   button record:
//     UI8  0x0F              states HitTest|Down|Over|Up, no filters/blend
//     UI16 CharacterId, UI16 PlaceDepth, MATRIX, CXFORMWITHALPHA
//   UI8  0x00                end of button records
//   condition-action record:
//     UI16 CondActionSize = 0 (last record)
//     UI16 conditions = 0x0008 (OverDownToOverUp: released over the button)
//     actions..., UI8 0x00 end of actions
Bytes defineButton2FsCommand(std::uint16_t buttonId, std::uint16_t characterId,
                             std::string_view command, std::string_view args)
{
    ByteWriter records;
    records.u8(0x0F);
    records.u16(characterId);
    records.u16(1);  // depth inside the button
    records.bytes(encodeTranslate(0, 0));
    records.bytes(encodeIdentityColorTransform());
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

// ---------------------------------------------------------------------------
// Movie assembly

// File header: "FWS", UI8 version, UI32 total file length (header included),
// RECT stage size, UI16 frame rate (8.8), UI16 frame count.
Bytes wrapMovie(const ByteWriter& tags, std::uint16_t frameCount)
{
    ByteWriter rest;
    rest.bytes(encodeRect({0, kStageWidth, 0, kStageHeight}));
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

// Frame 1: background, rectangle (id 1, depth 1), the frame script, show.
Bytes buildGetUrlMovie(std::string_view url, std::string_view target)
{
    ByteWriter tags;
    writeTag(tags, kTagSetBackgroundColor, setBackgroundColor({0xCC, 0xE5, 0xFF}));
    const Rect box{50 * kTwipsPerPixel, 150 * kTwipsPerPixel, 45 * kTwipsPerPixel, 105 * kTwipsPerPixel};
    writeTag(tags, kTagDefineShape, defineRectangleShape(1, box, {0xFF, 0x99, 0x00}, {0x66, 0x33, 0x00}, 40));
    writeTag(tags, kTagPlaceObject2, placeObject2(1, 1));
    writeTag(tags, kTagDoAction, doActionGetUrlAndStop(url, target));
    writeTag(tags, kTagShowFrame, {});
    writeTag(tags, kTagEnd, {});
    return wrapMovie(tags, 1);
}

// Frame 1: background, rectangle (id 1), button (id 2) at depth 1, stop, show.
// The button's bounds are the hit area, i.e. 120x40 px at (40, 55).
Bytes buildButtonMovie(std::string_view command, std::string_view args)
{
    ByteWriter tags;
    writeTag(tags, kTagSetBackgroundColor, setBackgroundColor({0xCC, 0xE5, 0xFF}));
    const Rect box{40 * kTwipsPerPixel, 160 * kTwipsPerPixel, 55 * kTwipsPerPixel, 95 * kTwipsPerPixel};
    writeTag(tags, kTagDefineShape, defineRectangleShape(1, box, {0x22, 0x99, 0x33}, {0x00, 0x33, 0x00}, 40));
    writeTag(tags, kTagDefineButton2, defineButton2FsCommand(2, 1, command, args));
    writeTag(tags, kTagPlaceObject2, placeObject2(1, 2));
    writeTag(tags, kTagDoAction, Bytes{kActionStop, kActionEnd});
    writeTag(tags, kTagShowFrame, {});
    writeTag(tags, kTagEnd, {});
    return wrapMovie(tags, 1);
}

constexpr const char* kUsage = "usage: swfwriter {fscommand|button|link} OUT.swf COMMAND|URL [ARGS|TARGET]";

int usage()
{
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5)
        return usage();
    const std::string_view mode = argv[1];
    const std::string path = argv[2];
    const std::string_view command = argv[3];
    const std::string_view args = argc == 5 ? std::string_view(argv[4]) : std::string_view();

    if (path.empty() || command.empty())
        return usage();
    // The GetURL payload length, and with it the button's record sizes, are
    // 16-bit fields; keep well inside them.
    if (kFsCommandPrefix.size() + command.size() + args.size() + 2 > 60000)
        return usage();

    Bytes movie;
    if (mode == "fscommand")
        movie = buildGetUrlMovie(std::string(kFsCommandPrefix) + std::string(command), args);
    else if (mode == "link")
        movie = buildGetUrlMovie(command, args);
    else if (mode == "button")
        movie = buildButtonMovie(command, args);
    else
        return usage();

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
