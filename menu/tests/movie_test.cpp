// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/movie.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include <zlib.h>

#include "tests/support/scratch.h"

using namespace menu;
namespace fs = std::filesystem;

namespace {

// Four bytes, low byte first, as movie headers and long tag lengths store them: 1000 becomes E8 03
// 00 00. The braces build the string from single characters, so zero bytes stay in it.
std::string Le32(std::uint32_t n)
{
    return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF), static_cast<char>((n >> 16) & 0xFF),
            static_cast<char>(n >> 24)};
}

// A movie's bytes after its 8-byte header (stage, frame rate, frame count, tags: the End tag).
const std::string kBody = std::string("\x50\x00\x0F\xA0\x00\x00\x0B\xB8\x00\x00\x0C\x01\x00\x00\x00", 15) +
                          std::string(40, '\x11');

// The length field counts the 8-byte header too: 8 + 55 bytes of body gives 63, the exact size of
// this file.
std::string Uncompressed()
{
    return "FWS" + std::string(1, '\x06') + Le32(static_cast<std::uint32_t>(8 + kBody.size())) + kBody;
}

// Only the body is packed. The signature, version and length stay readable, and the length is
// still that of the unpacked movie, 63, not of the file on disk.
std::string Deflated()
{
    // compressBound gives the worst case; compress then puts the real size in the same variable,
    // and the resize drops the unused tail, which would otherwise follow the packed data as zeros.
    uLongf size = compressBound(kBody.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(kBody.data()), kBody.size());
    packed.resize(size);
    return "CWS" + std::string(1, '\x0A') + Le32(static_cast<std::uint32_t>(8 + kBody.size())) + packed;
}

// Takes the packed length the header states and the number of bytes really there apart, so that a
// cut-off file is just a smaller second number. The payload is zeros, not a real LZMA stream: a
// case that passes shows that the sizes were checked, not that the data unpacks.
std::string Lzma(std::size_t data, std::size_t present)
{
    return "ZWS" + std::string(1, '\x0D') + Le32(1000) + Le32(static_cast<std::uint32_t>(data)) +
           std::string(5, '\x5D') + std::string(present, '\x00');
}

class MovieFile : public ::testing::Test, protected korvane_test::ScratchFile {
protected:
    MovieFile() : ScratchFile("menu.swf") {}
};

TEST_F(MovieFile, OnlyAWholeFlashMovieIsPlayable)
{
    std::string corrupt = Deflated();
    // The body starts at byte 8 with zlib's two-byte header, so byte 12 lies inside the packed
    // data: the signature and length still look right and only unpacking can find the damage.
    corrupt[12] = static_cast<char>(corrupt[12] ^ 0x55);
    std::string longer = Deflated();
    // Overwrites the length field, bytes 4 to 7, with 64 while the data still unpacks to a movie
    // of 63 bytes.
    longer.replace(4, 4, Le32(static_cast<std::uint32_t>(8 + kBody.size() + 1)));
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // An empty reason means playable. Bytes after the stated length are accepted, missing ones are
    // not. A stated length below 8 cannot even cover the header, so it counts as no movie rather
    // than as a cut-off one.
    const Case cases[] = {
        {"uncompressed", Uncompressed(), ""},
        {"uncompressed, bytes after the end", Uncompressed() + "xyz", ""},
        {"deflated", Deflated(), ""},
        {"LZMA", Lzma(20, 20), ""},
        {"empty", "", "le fichier est vide"},
        {"a text", "Ceci n'est pas une animation.", "ce n'est pas une animation Flash"},
        {"a picture", "\x89PNG\r\n\x1A\n", "ce n'est pas une animation Flash"},
        {"a length shorter than the header", "FWS\x06" + Le32(4), "ce n'est pas une animation Flash"},
        {"the signature only", "FWS", "le fichier est incomplet"},
        {"uncompressed, cut off", Uncompressed().substr(0, 30), "le fichier est incomplet"},
        {"deflated, cut off", Deflated().substr(0, Deflated().size() - 5), "le fichier est incomplet ou abîmé"},
        {"deflated, damaged", corrupt, "le fichier est incomplet ou abîmé"},
        {"deflated, shorter than it says", longer, "le fichier est incomplet ou abîmé"},
        {"LZMA, cut off", Lzma(20, 19), "le fichier est incomplet"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckMovieFile(Write(c.bytes)), c.reason) << c.name;
}

// Neither the file nor its unpacked data is read past the limit: a movie over it is refused as
// too large, whatever its header claims, and data that unpacks to more than its header says is
// refused once it passes that length.
TEST_F(MovieFile, AMovieIsReadWithinTheLimit)
{
    constexpr std::uint64_t kLimit = 4096;
    // Packs any body under a length of the caller's choice, so that the header can disagree with
    // what the data unpacks to.
    const auto deflate = [](const std::string& body, std::uint32_t claimed) {
        uLongf size = compressBound(body.size());
        std::string packed(size, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(body.data()), body.size());
        packed.resize(size);
        return "CWS" + std::string(1, '\x0A') + Le32(claimed) + packed;
    };
    // Kilobytes of zeros after the movie's own data pack into a few bytes.
    const std::string padded = kBody + std::string(3000, '\0');
    // A mebibyte of zeros packs to about a kilobyte, so the file itself stays under the limit. Its
    // header claims 3063 bytes, also under it, so the refusal has to come from the unpacking.
    const std::string bomb = kBody + std::string(1 << 20, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The uncompressed movie over the limit is honest and one byte too long: 8 header bytes and
    // 4096 - 7 zeros make 4097. The last case claims only 63 bytes, so there the size of the file
    // decides.
    const Case cases[] = {
        {"deflated, within the limit", deflate(padded, static_cast<std::uint32_t>(8 + padded.size())), ""},
        {"deflated, claiming more than the limit", deflate(kBody, 0x7FFFFFFF), "le fichier est trop volumineux"},
        {"deflated, unpacking far past what it claims", deflate(bomb, static_cast<std::uint32_t>(8 + padded.size())),
         "le fichier est incomplet ou abîmé"},
        {"uncompressed, larger than the limit",
         "FWS\x06" + Le32(static_cast<std::uint32_t>(kLimit + 1)) + std::string(kLimit - 7, '\0'),
         "le fichier est trop volumineux"},
        {"a file larger than the limit, whatever it claims", Uncompressed() + std::string(kLimit, '\0'),
         "le fichier est trop volumineux"},
    };
    for (const Case& c : cases) {
        const MovieLook look = LookAtMovie(Write(c.bytes), kLimit);
        EXPECT_EQ(look.problem, c.reason) << c.name;
        // What cannot be read cannot be ruled out of playing sound.
        if (!look.problem.empty()) {
            EXPECT_TRUE(look.soundPossible) << c.name;
        }
    }
}

// Movies for the sound check: a header, an empty stage rectangle, then the tags and End.
std::string Le16(unsigned n)
{
    return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)};
}

// A tag opens with 16 bits, the code in the upper ten and the body's length in the lower six: code
// 14 with 8 bytes is 14 * 64 + 8 = 904, stored as 88 03.
std::string Tag(unsigned code, const std::string& body)
{
    // 63 in the length bits announces a four-byte length after them, so a body of exactly 63 bytes
    // needs the long form too.
    if (body.size() < 0x3F)
        return Le16(code << 6 | static_cast<unsigned>(body.size())) + body;
    return Le16(code << 6 | 0x3F) + Le32(static_cast<std::uint32_t>(body.size())) + body;
}

std::string MovieOf(const std::string& tags)
{
    // The explicit count of 5 keeps the zero bytes of the literal, which would otherwise end at
    // the first one. The two zeros at the end are the End tag, code 0 and length 0.
    const std::string body = std::string("\x00\x00\x0C\x01\x00", 5) + tags + std::string(2, '\0');
    return "FWS" + std::string(1, '\x06') + Le32(static_cast<std::uint32_t>(8 + body.size())) + body;
}

std::string Deflate(const std::string& movie)
{
    const std::string body = movie.substr(8);
    uLongf size = compressBound(body.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(body.data()), body.size());
    packed.resize(size);
    // Version and length are copied unchanged from the plain movie, since the length field
    // describes the unpacked size in both forms.
    return "CWS" + movie.substr(3, 5) + packed;
}

// Adds the terminator by count, because appending the literal "\0" would add nothing.
std::string Z(const std::string& s)
{
    return s + std::string(1, '\0');
}

// Actions: each record, then End.
std::string GetUrl(const std::string& url, const std::string& target)
{
    // The record's length covers both strings with their terminators: "FSCommand:beton" and an
    // empty target make 16 + 1 = 17.
    const std::string data = Z(url) + Z(target);
    return "\x83" + Le16(static_cast<unsigned>(data.size())) + data;
}
std::string PushString(const std::string& s)
{
    // The two extra bytes are the type byte, 0 for a string, and the terminator: "Sound" gives a
    // length of 7.
    return "\x96" + Le16(static_cast<unsigned>(s.size() + 2)) + std::string(1, '\0') + Z(s);
}
std::string ConstantPool(const std::string& s)
{
    // Three extra bytes: the two-byte count of strings, here 1, and the terminator.
    return "\x88" + Le16(static_cast<unsigned>(s.size() + 3)) + Le16(1) + Z(s);
}
const std::string kEndAction(1, '\0');

std::string DoAction(const std::string& actions)
{
    // The End action is added here, so callers pass bare records. Tags built directly with Tag
    // have to bring their own.
    return Tag(12, actions + kEndAction);
}
// A button with no looks whose release runs the actions.
std::string Button2(const std::string& actions)
{
    // The offset 3 is counted from its own first byte: two bytes of offset and the zero that ends
    // the empty list of looks, then the actions' record. That record's size of 0 marks it as the
    // last one, and 8 is the release condition.
    return Tag(34, Le16(1) + std::string(1, '\0') + Le16(3) + std::string(1, '\0') + Le16(0) + Le16(8) + actions +
                       kEndAction);
}
// The older button has neither offset nor condition, so its actions can be found only by walking
// the looks up to the zero byte that ends them.
std::string Button1(const std::string& actions)
{
    // One look (up state, character 2, depth 1, an identity matrix), then the actions.
    return Tag(7, Le16(1) + "\x08" + Le16(2) + Le16(1) + std::string(1, '\0') + std::string(1, '\0') + actions +
                      kEndAction);
}
// A clip holds a tag list of its own, closed by its own End tag, so a sound inside it shows only
// to a check that goes into the clip's body.
std::string Sprite(const std::string& tags)
{
    return Tag(39, Le16(5) + Le16(1) + tags + std::string(2, '\0'));
}

TEST_F(MovieFile, SoundIsRuledOutOnlyWhenNothingCanMakeOne)
{
    const std::string fscommand = GetUrl("FSCommand:beton", "");
    struct Case {
        const char* name;
        std::string bytes;
        bool mayPlaySound;
    };
    // The check errs towards sound: a movie counts as silent only if it could be read to the end
    // and nothing in it can play or load one. Hence true for LZMA data, for lengths that run past
    // their container and for what is no movie. The two cases with tag 69 differ in one bit, 8,
    // which marks ActionScript 3.
    const Case cases[] = {
        {"no tags", MovieOf(""), false},
        {"a command to the player", MovieOf(DoAction(fscommand)), false},
        {"a web page", MovieOf(DoAction(GetUrl("https://example.org/", "_blank"))), false},
        {"buttons that send commands", MovieOf(Button2(fscommand) + Button1(GetUrl("fscommand:quitter", ""))), false},
        {"an ActionScript 2 movie", MovieOf(Tag(69, std::string(4, '\0')) + DoAction(fscommand)), false},
        {"compressed, silent", Deflate(MovieOf(DoAction(fscommand))), false},
        {"a sound", MovieOf(Tag(14, std::string(8, '\0'))), true},
        {"a sound started in a clip", MovieOf(Sprite(Tag(15, std::string(4, '\0')))), true},
        {"a sound stream", MovieOf(Tag(45, std::string(4, '\0'))), true},
        {"a button's sound", MovieOf(Tag(17, std::string(4, '\0'))), true},
        {"a video", MovieOf(Tag(60, std::string(10, '\0'))), true},
        {"ActionScript 3", MovieOf(Tag(69, "\x08" + std::string(3, '\0'))), true},
        {"ActionScript 3 code", MovieOf(Tag(82, std::string(8, '\0'))), true},
        {"imported assets", MovieOf(Tag(57, Z("lib.swf") + Le16(0))), true},
        {"a movie loaded into a level", MovieOf(DoAction(GetUrl("intro.swf", "_level1"))), true},
        {"a movie loaded into a clip", MovieOf(DoAction(GetUrl("intro.swf", "holder"))), true},
        {"an address made at run time", MovieOf(DoAction("\x9A" + Le16(1) + std::string(1, '\x40'))), true},
        {"new Sound()", MovieOf(DoAction(PushString("Sound"))), true},
        {"a sound named in any case", MovieOf(DoAction(PushString("mySOUND"))), true},
        {"loadMovie in the constant pool", MovieOf(DoAction(ConstantPool("loadMovie"))), true},
        {"a stream", MovieOf(DoAction(ConstantPool("NetStream"))), true},
        {"a button that attaches a sound", MovieOf(Button2(PushString("attachSound"))), true},
        {"an old button that loads a movie", MovieOf(Button1(GetUrl("a.swf", "_level0"))), true},
        {"a clip's own init script", MovieOf(Tag(59, Le16(5) + PushString("loadSound") + kEndAction)), true},
        {"scripts on clip events", MovieOf(Tag(26, "\x80" + std::string(12, '\0'))), true},
        {"compressed, with a sound", Deflate(MovieOf(Tag(14, std::string(8, '\0')))), true},
        {"LZMA", Lzma(20, 20), true},
        {"a tag longer than the movie", MovieOf(Le16(12 << 6 | 0x3F) + Le32(50)), true},
        {"an action longer than its tag", MovieOf(Tag(12, "\x96" + Le16(40))), true},
        {"not a movie", "Ceci n'est pas une animation.", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovieMayPlaySound(Write(c.bytes)), c.mayPlaySound) << c.name;
    // A file that does not exist counts as possibly having sound as well.
    EXPECT_TRUE(MovieMayPlaySound(path().string() + ".missing"));
}

TEST_F(MovieFile, WhatIsNoFile)
{
    // Nothing has been written in this test, so the path does not exist yet. This has to come
    // before the next step, which puts a directory in that place.
    EXPECT_EQ(CheckMovieFile(path().string()), "le fichier est introuvable");
    fs::create_directories(path());
    EXPECT_EQ(CheckMovieFile(path().string()), "ce n'est pas un fichier");
}

}  // namespace
