// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/movie.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <zlib.h>

#include "common/core/ascii.h"
#include "menu/core/swf_reader.h"

namespace menu {

namespace {

// Appends what is left of the stream, at most limit bytes, a block at a time.
void ReadRest(std::istream& in, std::vector<unsigned char>& out, std::uint64_t limit)
{
    std::array<char, 64 * 1024> block;
    while (out.size() < limit && in) {
        in.read(block.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(block.size(), limit - out.size())));
        const auto* first = reinterpret_cast<const unsigned char*>(block.data());
        out.insert(out.end(), first, first + in.gcount());
    }
}

// Inflates the zlib stream that follows the header as it is read, into body: true when it is
// whole and gives exactly `expected` bytes. Never reads more of the file than it holds, nor
// inflates more than expected (plus one block, to see that there is more).
bool InflateInto(std::istream& in, std::uint64_t expected, std::vector<unsigned char>& body)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    std::array<unsigned char, 64 * 1024> input, output;
    int status = Z_OK;
    while (status == Z_OK && body.size() <= expected) {
        if (z.avail_in == 0) {
            in.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()));
            z.next_in = input.data();
            z.avail_in = static_cast<uInt>(in.gcount());
            if (z.avail_in == 0)
                break;  // the data ends before the stream does
        }
        z.next_out = output.data();
        z.avail_out = static_cast<uInt>(output.size());
        status = inflate(&z, Z_NO_FLUSH);
        // Grown as the data comes, not to the size the header claims.
        body.insert(body.end(), output.data(), output.data() + (output.size() - z.avail_out));
    }
    inflateEnd(&z);
    return status == Z_STREAM_END && body.size() == expected;
}

using Reader = SwfReader;

// A name in a script that may make or load a sound (ActionScript 1 and 2 ignore case).
bool NamesSound(std::string_view text)
{
    static constexpr std::string_view kWords[] = {"sound",    "audio",      "microphone", "netstream", "netconnection",
                                                  "video",    "camera",     "loadmovie",  "loadclip",  "moviecliploader",
                                                  "_level"};
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](std::string_view w) { return korvane::ContainsIgnoringAsciiCase(text, w); });
}

// ActionScript 1 and 2 up to the End action (function bodies lie inline and are read on).
bool ActionsMaySound(Reader r)
{
    while (!r.AtEnd()) {
        const std::uint8_t code = r.U8();
        if (code == 0)
            return false;
        if (code < 0x80)
            continue;
        Reader data = r.Sub(r.U16());
        switch (code) {
        case 0x83: {  // GetURL: a command to the player, a web page, or a movie loaded into a level or clip
            const std::string_view url = data.String();
            const std::string_view target = data.String();
            const bool command = korvane::EqualsIgnoringAsciiCase(url.substr(0, 10), "fscommand:");
            const bool page = target.empty() || target == "_blank" || target == "_self" || target == "_parent" ||
                              target == "_top";
            if (!command && !page)
                return true;
            break;
        }
        case 0x9A:  // GetURL2: address and target made at run time
            return true;
        case 0x88: {  // ConstantPool
            for (std::uint16_t n = data.U16(); n > 0; --n) {
                if (NamesSound(data.String()))
                    return true;
            }
            break;
        }
        case 0x96:  // Push
            while (!data.AtEnd()) {
                // Each value's type, then the value: a string up to its NUL, the others of a
                // fixed size (float, null, undefined, register, boolean, double, integer,
                // constant, long constant).
                static constexpr int kValueSize[] = {-1, 4, 0, 0, 1, 1, 8, 4, 1, 2};
                const std::uint8_t type = data.U8();
                if (type >= std::size(kValueSize))
                    return true;
                if (type == 0) {
                    if (NamesSound(data.String()))
                        return true;
                } else {
                    data.Skip(static_cast<std::size_t>(kValueSize[type]));
                }
            }
            break;
        default:
            break;
        }
    }
    return false;  // no End action: the data simply stops
}

bool TagsMaySound(Reader r, int depth)
{
    while (!r.AtEnd()) {
        auto [code, tag] = NextTag(r);
        switch (code) {
        case 0:  // End
            return false;
        case 14: case 15: case 17: case 18: case 19: case 45: case 89:  // sounds
        case 60:                                                        // video
        case 72: case 82:                                               // ActionScript 3
        case 57: case 71:                                               // imported assets
            return true;
        case 69:  // FileAttributes: ActionScript 3
            if (tag.U8() & 0x08)
                return true;
            break;
        case 12:  // DoAction
            if (ActionsMaySound(tag))
                return true;
            break;
        case 59:  // DoInitAction
            tag.Skip(2);
            if (ActionsMaySound(tag))
                return true;
            break;
        case 39:  // DefineSprite: its own frames
            tag.Skip(4);
            if (depth > 8 || TagsMaySound(tag, depth + 1))
                return true;
            break;
        case 7: {  // DefineButton: its looks, then its actions
            tag.Skip(2);
            while (tag.U8() != 0) {
                tag.Skip(4);
                tag.Matrix();
            }
            if (ActionsMaySound(tag))
                return true;
            break;
        }
        case 34: {  // DefineButton2: actions per condition, where the offset says
            tag.Skip(3);
            // From the offset field itself to the first condition.
            const std::uint16_t offset = tag.U16();
            if (offset == 0)
                break;
            if (offset < 2)
                return true;
            tag.Skip(offset - 2u);
            for (;;) {
                const std::uint16_t size = tag.U16();
                tag.Skip(2);  // the conditions
                if (size == 0) {
                    if (ActionsMaySound(tag))
                        return true;
                    break;
                }
                if (size < 4 || ActionsMaySound(tag.Sub(size - 4u)))
                    return true;
            }
            break;
        }
        case 26:  // PlaceObject2, PlaceObject3: scripts on clip events are not looked through
        case 70:
            if (tag.U8() & 0x80)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}


bool BodyMayPlaySound(const std::vector<unsigned char>& body)
{
    try {
        const Reader r = TagsOf(body.data(), body.data() + body.size());
        return TagsMaySound(r, 0);
    } catch (const Reader::End&) {
        return true;
    }
}

}  // namespace

MovieLook LookAtMovie(const std::string& path, std::uint64_t limit)
{
    MovieLook look;
    const auto fail = [&look](const char* reason) {
        look.problem = reason;
        return look;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return fail("le fichier est introuvable");
    if (!S_ISREG(st.st_mode))
        return fail("ce n'est pas un fichier");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("le fichier ne peut pas être lu");
    if (st.st_size == 0)
        return fail("le fichier est vide");
    const auto size = static_cast<std::uint64_t>(st.st_size);

    // "FWS", "CWS" or "ZWS", the version, and the length of the whole movie once uncompressed.
    std::array<unsigned char, 8> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    const bool signature = got >= 3 && (header[0] == 'F' || header[0] == 'C' || header[0] == 'Z') &&
                           header[1] == 'W' && header[2] == 'S';
    if (!signature)
        return fail("ce n'est pas une animation Flash");
    if (got < header.size())
        return fail("le fichier est incomplet");
    const std::uint32_t length = LittleEndian32(header.data() + 4);
    if (length < header.size())
        return fail("ce n'est pas une animation Flash");
    if (size > limit || length > limit)
        return fail("le fichier est trop volumineux");
    const std::uint64_t expected = length - header.size();

    std::vector<unsigned char> body;
    switch (header[0]) {
    case 'F':
        if (size < length)
            return fail("le fichier est incomplet");
        ReadRest(in, body, expected);
        if (body.size() != expected)
            return fail("le fichier ne peut pas être lu");
        break;
    case 'C':
        if (!InflateInto(in, expected, body))
            return fail(kDamagedMovie);
        break;
    default: {
        // LZMA: the compressed length, five bytes of coder properties, then the data. Not
        // unpacked here: its sound is not looked for.
        std::array<unsigned char, 4> packed{};
        in.read(reinterpret_cast<char*>(packed.data()), packed.size());
        if (in.gcount() != static_cast<std::streamsize>(packed.size()) ||
            size < 17 + std::uint64_t{LittleEndian32(packed.data())})
            return fail("le fichier est incomplet");
        return look;
    }
    }
    look.soundPossible = BodyMayPlaySound(body);
    look.buttons = FindMovieButtons(body, header[3]);
    if (look.buttons.Any())
        look.withFrameCommands = MovieWithFrameCommands(body, header[3]);
    return look;
}

bool MovieMayPlaySound(const std::string& path)
{
    return LookAtMovie(path).soundPossible;
}

std::string CheckMovieFile(const std::string& path)
{
    return LookAtMovie(path).problem;
}

}  // namespace menu
