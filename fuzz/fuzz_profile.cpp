// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings-file reader on any file contents (invalid UTF-8, NUL bytes, very long lines, no
// final newline) and any section and key names.
//
// Input: byte 0 is the length of the section name (0-31), byte 1 that of the key (0-31), then
// the section name, the key, and the file's bytes.
//
// The value must be the default or strictly well-formed UTF-8 of at most 2047 characters on one
// line; the integer reading agrees with the text reading; the
// decoding of any bytes is UTF-8 and leaves UTF-8 as it is.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/core/utf8.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file.h"
#include "menu/core/profile.h"

using namespace menu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    if (size < 2)
        return 0;
    const char* p = reinterpret_cast<const char*>(data) + 2;
    const char* const end = reinterpret_cast<const char*>(data) + size;
    const auto take = [&](std::size_t n) {
        n = std::min<std::size_t>(n, static_cast<std::size_t>(end - p));
        std::string s(p, n);
        p += n;
        return s;
    };
    const std::string section = take(data[0] & 31);
    const std::string key = take(data[1] & 31);
    const std::string bytes(p, end);
    const std::string& path = file.Write(bytes.data(), bytes.size());

    const std::string def = "\x01 défaut";
    const std::string value = GetPrivateProfileString(section, key, def, path);
    if (value != def) {
        FUZZ_CHECK(StrictUtf8(value));
        FUZZ_CHECK(korvane::Utf8ToChars(value).size() <= 2047);
        FUZZ_CHECK(value.find('\n') == std::string::npos);
    }

    std::int32_t parsed = 0;
    const std::int32_t fallback = -424242;
    const std::int32_t number = GetPrivateProfileInt(section, key, fallback, path);
    if (value != def && ParseProfileInt(value, parsed))
        FUZZ_CHECK(number == parsed);
    else
        FUZZ_CHECK(number == fallback);

    const std::string decoded = DecodeSettingsText(bytes);
    FUZZ_CHECK(StrictUtf8(decoded));
    // UTF-8 is taken as it is, less a leading byte-order mark.
    if (StrictUtf8(bytes))
        FUZZ_CHECK(decoded == (bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes));
    return 0;
}
