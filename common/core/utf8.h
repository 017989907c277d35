// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// UTF-8 texts as sequences of characters: field positions and value lengths count characters,
// not bytes.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

// The characters of a UTF-8 text; each byte that is not part of a valid sequence (a stray or cut
// byte, an overlong form, a surrogate, a value beyond U+10FFFF) becomes U+FFFD.
std::u32string Utf8ToChars(const std::string& text);
std::string CharsToUtf8(const std::u32string& chars);
// Appends the UTF-8 bytes of one character (a value up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);
// True when the bytes are well-formed UTF-8 (no stray bytes, no overlong forms, no surrogates,
// nothing beyond U+10FFFF).
bool IsValidUtf8(const std::string& bytes);
// The bytes of a text file as UTF-8: unchanged when they are valid UTF-8, otherwise read as
// Windows-1252 (the code page such files were written in before UTF-8).
std::string Utf8OrWindows1252(const std::string& bytes);
// The text of a file that may be UTF-8 or Windows-1252: a UTF-8 byte order mark is dropped before
// the encoding is chosen, so that a marked file holding one Windows-1252 byte does not turn its
// mark into "ï»¿" and hide its first line.
std::string TextFileToUtf8(std::string_view bytes);

}  // namespace korvane
