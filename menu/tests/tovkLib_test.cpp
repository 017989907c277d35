// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/tovkLib.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

using namespace menu;

namespace {

// Runs a table of texts through SplitFields and checks what it leaves behind: the content of the
// slots, the returned number of dropped parts, and the index LastFilledIndex finds afterwards. A
// SplitCase names only its filled slots; the test builds the full expected array from them and
// compares slot by slot. The cases at the end centre on empty parts and on texts with more parts
// than slots.
struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::pair<int, std::string>> filled;  // every other slot must be empty
    // The highest slot holding text, or -1 when none does; "prog.exe|" has two parts but gives 0,
    // as the second is empty.
    int last;
    std::size_t dropped;
};

// Test names show the case's name, not its bytes.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

class SplitFieldsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldsTest, FillsSlotsInOrder)
{
    const SplitCase& c = GetParam();
    auto slots = std::make_unique<TFieldSlots>();
    (*slots)[7] = "left over from an earlier split";
    // The text put in slot 7 beforehand must not survive, so SplitFields has to clear slots that
    // its input does not reach.
    EXPECT_EQ(SplitFields('|', c.text, *slots), c.dropped);
    TFieldSlots expected;
    for (const auto& [index, text] : c.filled)
        expected[static_cast<std::size_t>(index)] = text;
    // ASSERT stops at the first wrong slot; a shifted result would otherwise report up to 1001
    // failures.
    for (int i = 0; i < kFieldSlots; ++i)
        ASSERT_EQ((*slots)[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]) << "slot " << i;
    EXPECT_EQ(LastFilledIndex(*slots), c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitFieldsTest,
    ::testing::Values(
        SplitCase{"Empty", "", {}, -1, 0},
        SplitCase{"OneField", "a.exe", {{0, "a.exe"}}, 0, 0},
        SplitCase{"Two", "a|b", {{0, "a"}, {1, "b"}}, 1, 0},
        SplitCase{"LeadingSeparator", "|a", {{1, "a"}}, 1, 0},
        SplitCase{"TrailingSeparator", "prog.exe|", {{0, "prog.exe"}}, 0, 0},
        SplitCase{"OnlySeparators", "||", {}, -1, 0},
        SplitCase{"EmptyBetween", "prog.exe||doc.txt", {{0, "prog.exe"}, {2, "doc.txt"}}, 2, 0},
        SplitCase{"BlanksKept", " a | b ", {{0, " a "}, {1, " b "}}, 1, 0},
        SplitCase{"ExactlyAllSlots", Repeat("|", 1000) + "z", {{1000, "z"}}, 1000, 0},
        // Parts that find no slot are dropped, and those that are actions counted; the first
        // 1001 are kept.
        SplitCase{"OnePartTooMany", Repeat("|", 1000) + "z|y", {{1000, "z"}}, 1000, 1},
        SplitCase{"ManyTooMany", "a" + Repeat("|x", 1500), [] {
                      // One "a" and 1500 "x" make 1501 parts for 1001 slots: "a" and 1000 "x" are
                      // kept, and 500 are dropped.
                      std::vector<std::pair<int, std::string>> v{{0, "a"}};
                      for (int i = 1; i < kFieldSlots; ++i)
                          v.emplace_back(i, "x");
                      return v;
                  }(), 1000, 500},
        SplitCase{"TrailingSeparatorBeyondTheSlots", Repeat("|", 1001), {}, -1, 0},
        SplitCase{"EmptyPartsBeyondTheSlotsNotCounted", Repeat("|", 1000) + "z||y||", {{1000, "z"}}, 1000, 1}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

}  // namespace
