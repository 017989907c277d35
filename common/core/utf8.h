// UTF-8 texts as sequences of characters: field positions and value lengths count characters,
// not bytes.
#pragma once

#include <string>

namespace korvane {

// The characters of a UTF-8 text; each byte that is not part of a valid sequence becomes U+FFFD.
std::u32string Utf8ToChars(const std::string& text);
std::string CharsToUtf8(const std::u32string& chars);
// True when the bytes are well-formed UTF-8 (no stray bytes, no overlong forms).
bool IsValidUtf8(const std::string& bytes);

}  // namespace korvane
