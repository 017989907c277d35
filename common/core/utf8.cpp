// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/core/utf8.h"

namespace korvane {

namespace {

// The character whose UTF-8 sequence starts at text[i] and its length in bytes, or 0 when no
// well-formed sequence starts there (a stray or cut byte, an overlong form, a UTF-16 surrogate, a
// value beyond U+10FFFF). Overlong forms are refused so that "C0 AF" never reads as "/".
std::size_t DecodeAt(const std::string& text, std::size_t i, char32_t& c)
{
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size())
        return 0;
    c = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return 0;
    return static_cast<std::size_t>(extra) + 1;
}


// Windows-1252 code points of the bytes 0x80 to 0x9F (0 for the five unassigned ones, kept as
// their Latin-1 control characters).
const char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string Utf8ToChars(const std::string& text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t length = DecodeAt(text, i, c);
        // Not UTF-8: one replacement character per byte.
        out += length == 0 ? U'\uFFFD' : c;
        i += length == 0 ? 1 : length;
    }
    return out;
}

std::string CharsToUtf8(const std::u32string& chars)
{
    std::string out;
    out.reserve(chars.size());
    for (const char32_t c : chars)
        AppendUtf8(out, c);
    return out;
}

bool IsValidUtf8(const std::string& bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const std::size_t length = DecodeAt(bytes, i, c);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string Utf8OrWindows1252(const std::string& bytes)
{
    if (IsValidUtf8(bytes))
        return bytes;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        const char32_t high = b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : 0;
        AppendUtf8(out, high != 0 ? high : b);
    }
    return out;
}

std::string TextFileToUtf8(std::string_view bytes)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    return Utf8OrWindows1252(std::string(bytes));
}

}  // namespace korvane
