#include "utf8.h"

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
