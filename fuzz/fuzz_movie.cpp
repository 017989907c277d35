// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The first look at a movie file and the check for sound, on any file contents.
//
// Input: the file's bytes.
//
// The look must end in "" or a reason in French; a file that cannot be played counts as one
// that may play sound; the answer about sound is the same for a movie and for the same movie
// compressed with zlib.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file.h"
#include "menu/core/movie.h"

using namespace menu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string& path = file.Write(bytes.data(), bytes.size());

    const MovieLook look = LookAtMovie(path);
    const std::string& reason = look.problem;
    FUZZ_CHECK(StrictUtf8(reason));
    const bool sound = look.soundPossible;
    FUZZ_CHECK(reason.empty() || sound);

    // The same movie, compressed: the length in its header covers the uncompressed movie only.
    if (reason.empty() && bytes.compare(0, 3, "FWS") == 0) {
        const std::uint32_t length = static_cast<std::uint32_t>(data[4]) | (static_cast<std::uint32_t>(data[5]) << 8) |
                                     (static_cast<std::uint32_t>(data[6]) << 16) |
                                     (static_cast<std::uint32_t>(data[7]) << 24);
        const std::string body = bytes.substr(8, length - 8);
        uLongf packedSize = compressBound(body.size());
        std::string packed(packedSize, '\0');
        FUZZ_CHECK(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                            reinterpret_cast<const Bytef*>(body.data()), body.size()) == Z_OK);
        packed.resize(packedSize);
        const std::string compressed = "CWS" + bytes.substr(3, 5) + packed;
        const std::string& other = file.Write(compressed.data(), compressed.size());
        const MovieLook packedLook = LookAtMovie(other);
        FUZZ_CHECK(packedLook.problem.empty());
        FUZZ_CHECK(packedLook.soundPossible == sound);
    }
    return 0;
}
