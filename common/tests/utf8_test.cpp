// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/core/utf8.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(Utf8, CharactersRoundTrip)
{
    const std::string text = "12é€𝄞,";
    const std::u32string chars = Utf8ToChars(text);
    EXPECT_EQ(chars.size(), 6u);
    EXPECT_EQ(CharsToUtf8(chars), text);
    EXPECT_EQ(Utf8ToChars("a\xff" "b"), std::u32string(U"a\uFFFDb"));
    EXPECT_EQ(Utf8ToChars("\xc3"), std::u32string(U"\uFFFD"));
}

TEST(Utf8, Validity)
{
    EXPECT_TRUE(IsValidUtf8("Présentation €"));
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_FALSE(IsValidUtf8("Pr\xE9sentation"));  // Windows-1252
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));          // overlong
    EXPECT_FALSE(IsValidUtf8("\xC3"));              // cut short
}

TEST(Utf8, SequencesThatAreNoCharacterAreReplacedByteByByte)
{
    struct Case {
        const char* bytes;
        std::u32string chars;
    };
    const Case cases[] = {
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                  // overlong "/"
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},         // overlong "/" again
        {"\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // overlong U+FFFF
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},         // high surrogate
        {"\xED\xBF\xBF", U"\uFFFD\uFFFD\uFFFD"},         // low surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xF7\xBF\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        // The limits themselves are characters.
        {"\xC2\x80", U"\u0080"},
        {"\xE0\xA0\x80", U"\u0800"},
        {"\xED\x9F\xBF", U"\uD7FF"},
        {"\xEE\x80\x80", U"\uE000"},
        {"\xF0\x90\x80\x80", U"\U00010000"},
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToChars(c.bytes), c.chars) << c.bytes;
        EXPECT_EQ(IsValidUtf8(c.bytes), c.chars.find(U'\uFFFD') == std::u32string::npos) << c.bytes;
    }
}
