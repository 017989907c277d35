// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/profile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch.h"

using namespace menu;

namespace {

// Checks how settings files are read: which section and key match, how text becomes an integer,
// how long a value may be and which encodings are understood. Most tests put bytes on disk with
// Write and hand the returned path to GetPrivateProfileString or GetPrivateProfileInt, whose third
// argument is what comes back when nothing usable is found. A test that calls Write more than once
// expects the next lookup to see only the latest text. The last test writes nothing and puts a
// folder where the file would be.
class SettingsFile : public ::testing::Test, protected korvane_test::ScratchFile {
protected:
    SettingsFile() : ScratchFile("menu.ini") {}
};

TEST_F(SettingsFile, ReadsValuesAsTheLauncherExpects)
{
    // The decoys sit where a careless reader would pick them up: a Caption in an earlier section,
    // a second Caption after the right one, and a second [Menu] section holding the only Width.
    const std::string file = Write(
        "; comment\r\n"
        "[Other]\r\n"
        "Caption=wrong section\r\n"
        "[MENU]\r\n"
        "  caption  =  Bienvenue chez nous  \r\n"
        "Caption=second key of the same name\r\n"
        "FullScreen=\"1\"\r\n"
        "Quoted='a'b'\r\n"
        "Half=\"open\r\n"
        "Empty=\r\n"
        "Height=768\r\n"
        "[Menu]\r\n"
        "Width=640\r\n");
    struct Case {
        const char *section, *key, *expected;
    };
    // Only one outer pair of quotes goes, so 'a'b' gives a'b, while "open has no closing partner
    // and keeps its quote.
    const Case cases[] = {
        {"Menu", "Caption", "Bienvenue chez nous"},    // case, blanks, first match
        {"menu", "CAPTION", "Bienvenue chez nous"},
        {"Menu", "FullScreen", "1"},                   // matching quotes dropped
        {"Menu", "Quoted", "a'b"},
        {"Menu", "Half", "\"open"},
        {"Menu", "Empty", ""},                         // present but empty: not the default
        {"Menu", "Heght", "default"},                  // "Height" is another key
        {"Menu", "Width", "default"},                  // only the first [Menu] section counts
        {"Nowhere", "Caption", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "default", file), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(GetPrivateProfileString("Menu", "Caption", "default", file + ".missing"), "default");
}

TEST_F(SettingsFile, IntegersInDecimalOrHexadecimal)
{
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // The whole text must be a number: "12abc" gives the default 800, not 12. Decimal values must
    // fit a signed 32-bit integer, but hexadecimal ones may fill all 32 bits and are taken as
    // two's complement, so $FFFFFFFF is -1 while $100000000, one bit longer, gives 800.
    const Case cases[] = {
        {"1024", 1024}, {"0x400", 1024}, {"0X400", 1024}, {"$400", 1024}, {"$ff", 255},
        {"-12", -12},   {"0", 0},        {"abc", 800},    {"12abc", 800}, {"", 800},
        {"0x", 800},    {"$", 800},      {"1.5", 800},    {"2147483647", 2147483647},
        {"2147483648", 800}, {"-2147483648", INT32_MIN}, {"$FFFFFFFF", -1}, {"$100000000", 800},
    };
    for (const Case& c : cases) {
        const std::string file = Write(std::string("[Menu]\nWidth=") + c.text + "\n");
        EXPECT_EQ(GetPrivateProfileInt("Menu", "Width", 800, file), c.expected) << c.text;
    }
    // Here the key itself is absent; the empty text in the table covers a key without a value.
    const std::string file = Write("[Menu]\n");
    EXPECT_EQ(GetPrivateProfileInt("Menu", "Width", 800, file), 800);
}

TEST_F(SettingsFile, LongValuesKeepTheirFirst2047Characters)
{
    // The limit counts characters, not bytes: 2046 "c" and two "é" are 2048 characters in 2050
    // UTF-8 bytes, and the cut must fall between the two "é", never inside one.
    const std::string file = Write("[Command]\nlong=" + std::string(3000, 'a') + "\nshort=" + std::string(2047, 'b') +
                                   "\naccents=" + std::string(2046, 'c') + "éé\n");
    EXPECT_EQ(GetPrivateProfileString("Command", "long", "", file), std::string(2047, 'a'));
    EXPECT_EQ(GetPrivateProfileString("Command", "short", "", file), std::string(2047, 'b'));
    EXPECT_EQ(GetPrivateProfileString("Command", "accents", "", file), std::string(2046, 'c') + "é");
}

TEST_F(SettingsFile, FilesWrittenOnWindows)
{
    // Windows-1252: "é" is 0xE9, "€" is 0x80, "œ" is 0x9C.
    std::string file = Write("[Menu]\r\nCaption=Pr\xE9sentation \x80 \x9C" "uvre\r\n");
    EXPECT_EQ(GetPrivateProfileString("Menu", "Caption", "", file), "Présentation € œuvre");
    // The mark stands before the bracket of the first line; if it were left in, [Menu] would not
    // be recognised and the lookup would give the empty default.
    file = Write("\xEF\xBB\xBF[Menu]\nCaption=Présentation\n");  // UTF-8 with its byte order mark
    EXPECT_EQ(GetPrivateProfileString("Menu", "Caption", "", file), "Présentation");
    // Without a mark, valid UTF-8 must still be taken as such, or the two bytes of "é" would come
    // back as two Windows-1252 characters.
    file = Write("[Menu]\nCaption=Présentation\n");
    EXPECT_EQ(GetPrivateProfileString("Menu", "Caption", "", file), "Présentation");
    // Saved with a mark by one editor, a Windows-1252 byte added by another: the mark still goes.
    file = Write("\xEF\xBB\xBF[Menu]\nCaption=Pr\xE9sentation\n");
    EXPECT_EQ(GetPrivateProfileString("Menu", "Caption", "", file), "Présentation");
}

// What Windows editors save as "Unicode" (UTF-16 with its byte order mark) reads like UTF-8.
TEST_F(SettingsFile, Utf16WithItsByteOrderMark)
{
    // "𝄞" lies beyond U+FFFF and takes two UTF-16 units, so the reader has to join them; "béton"
    // puts an accent in a key as well as in a value.
    const std::u16string text = u"[Menu]\r\nCaption=Présentation € 𝄞\r\n[Command]\r\nbéton=outils\\béton.exe|exit\r\n";
    // Splits the units by shifting, so the bytes come out the same whatever the byte order of the
    // machine running the test.
    const auto encode = [&text](bool little) {
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (const char16_t unit : text) {
            const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            bytes += little ? std::string{low, high} : std::string{high, low};
        }
        return bytes;
    };
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        const std::string file = Write(encode(little));
        EXPECT_EQ(GetPrivateProfileString("Menu", "Caption", "", file), "Présentation € 𝄞");
        EXPECT_EQ(GetPrivateProfileString("Command", "béton", "", file), "outils\\béton.exe|exit");
        EXPECT_EQ(GetPrivateProfileInt("Menu", "Width", 800, file), 800);
    }
    // Half a surrogate pair, and an odd byte at the end, are no characters.
    EXPECT_EQ(DecodeSettingsText(std::string("\xFF\xFE" "a\0\x3D\xD8" "b\0" "c", 9)), "a\uFFFDb\uFFFD");
}

// A settings path that is no readable file gives the defaults and never an error.
TEST_F(SettingsFile, WhatCannotBeReadGivesTheDefaults)
{
    std::filesystem::create_directories(path());
    EXPECT_EQ(GetPrivateProfileString("Menu", "Caption", "défaut", path().string()), "défaut");
    EXPECT_EQ(GetPrivateProfileInt("Menu", "Width", 800, path().string()), 800);
    std::string bytes, problem;
    EXPECT_FALSE(ReadSettingsFile(path().string(), bytes, &problem));
    EXPECT_EQ(problem, "is a folder");
    // The same string is passed again, so "is a folder" from the call before must be replaced.
    EXPECT_FALSE(ReadSettingsFile(path().string() + "/absent.ini", bytes, &problem));
    EXPECT_EQ(problem, "missing");
}

}  // namespace
