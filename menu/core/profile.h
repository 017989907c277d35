// Reading settings files (INI files of sections in square brackets and key=value lines).
#pragma once

#include <cstdint>
#include <string>

namespace menu {

// The value of key in section of the file, or def when the file, the section or the key is
// missing. Section and key names match without regard to case; the first match wins. Blanks
// around keys and values are dropped, a value wholly in matching quotes loses them, and at most
// the first 2047 characters of a value count. Files may be UTF-8 or, when their bytes are not
// valid UTF-8, Windows-1252; the result is UTF-8. Lines may end in CRLF.
std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                                    const std::string& file);

// The integer value of key: decimal, or hexadecimal with the prefix "0x", "0X" or "$"; def for
// a missing key or any other text.
std::int32_t GetPrivateProfileInt(const std::string& section, const std::string& key, std::int32_t def,
                                  const std::string& file);

// Reads an integer the way GetPrivateProfileInt does; false for anything that is not one.
bool ParseProfileInt(const std::string& text, std::int32_t& value);

// Bytes of a file as UTF-8: unchanged when valid UTF-8, otherwise read as Windows-1252.
std::string DecodeSettingsText(const std::string& bytes);

}  // namespace menu
