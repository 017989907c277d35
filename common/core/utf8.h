// UTF-8 texts as sequences of characters: field positions and value lengths count characters,
// not bytes.
#pragma once

#include <string>

namespace korvane {

// The characters of a UTF-8 text; each byte that is not part of a valid sequence (a stray or cut
// byte, an overlong form, a surrogate, a value beyond U+10FFFF) becomes U+FFFD.
std::u32string Utf8ToChars(const std::string& text);
std::string CharsToUtf8(const std::u32string& chars);
// True when the bytes are well-formed UTF-8 (no stray bytes, no overlong forms, no surrogates,
// nothing beyond U+10FFFF).
bool IsValidUtf8(const std::string& bytes);
// The bytes of a text file as UTF-8: unchanged when they are valid UTF-8, otherwise read as
// Windows-1252 (the code page such files were written in before UTF-8).
std::string Utf8OrWindows1252(const std::string& bytes);

}  // namespace korvane
