// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading settings files (INI files of sections in square brackets and key=value lines).
#pragma once

#include <cstdint>
#include <string>

namespace menu {

// The value of key in section of the file, or def when the file, the section or the key is
// missing, or the file cannot be read (a folder, no permission). Section and key names match
// without regard to case; only the first section of that name counts, and in it the first
// match wins. Blanks around names and values are dropped, a value wholly in matching quotes
// loses them, and at most the first 2047 characters of a value count. Lines starting with ";"
// are comments. Files may be UTF-8, UTF-16 with a byte order mark (as Windows editors save
// "Unicode" files) or, when their bytes are not valid UTF-8, Windows-1252; the result is UTF-8.
// Lines may end in CRLF.
std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                                    const std::string& file);

// The integer value of key: decimal, or hexadecimal with the prefix "0x", "0X" or "$"; def for
// a missing key or any other text.
std::int32_t GetPrivateProfileInt(const std::string& section, const std::string& key, std::int32_t def,
                                  const std::string& file);

// Reads an integer the way GetPrivateProfileInt does; false for anything that is not one.
bool ParseProfileInt(const std::string& text, std::int32_t& value);

// The bytes of a settings file. False, with bytes left empty, when it is missing, is not a
// plain file, or cannot be read; problem (when given) then says why, in a few words for the
// log. Never raises.
bool ReadSettingsFile(const std::string& file, std::string& bytes, std::string* problem = nullptr);

// Bytes of a file as UTF-8 without a byte order mark: UTF-16 (little- or big-endian) when it
// starts with its byte order mark, UTF-8 when valid, otherwise Windows-1252.
std::string DecodeSettingsText(const std::string& bytes);

// One line of a settings file (without its line end) as the reader sees it.
struct TSettingsLine {
    enum Kind { kOther, kSection, kEntry };  // kOther: blank, comment or anything else
    Kind kind = kOther;
    std::string name;   // the section's name or the entry's key, without surrounding blanks
    std::string value;  // an entry's value, as GetPrivateProfileString gives it
};
TSettingsLine ParseSettingsLine(const std::string& line);

// Section and key names compare without regard to the case of ASCII letters.
bool SameSettingsName(const std::string& a, const std::string& b);

}  // namespace menu
