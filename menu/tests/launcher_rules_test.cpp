// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/launcher_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace menu;
using namespace std::chrono_literals;

// Two stops in a minute are restarted; the third gives up. Stops a minute or more apart are
// each a first one.
TEST(PlayerRestarts, GiveUpOnTheThirdStopWithinAMinute)
{
    struct Case {
        const char* name;
        std::chrono::seconds stops[4];
        int count;
        TPlayerRestarts::TAnswer last;
    };
    using A = TPlayerRestarts::TAnswer;
    const Case cases[] = {
        {"one stop", {0s}, 1, A::Restart},
        {"two at once", {0s, 0s}, 2, A::Restart},
        {"three at once", {0s, 0s, 0s}, 3, A::GiveUp},
        {"three within a minute", {0s, 30s, 59s}, 3, A::GiveUp},
        {"the first a minute before the third", {0s, 30s, 60s}, 3, A::Restart},
        {"far apart", {0s, 100s, 200s, 300s}, 4, A::Restart},
        {"two old, two new, one more", {0s, 1s, 120s, 121s}, 4, A::Restart},
    };
    for (const Case& c : cases) {
        TPlayerRestarts restarts;
        const auto start = TPlayerRestarts::TClock::time_point{} + 1000s;
        TPlayerRestarts::TAnswer answer = A::Restart;
        for (int i = 0; i < c.count; ++i) {
            answer = restarts.Stopped(start + c.stops[i]);
            if (i + 1 < c.count)
                EXPECT_EQ(answer, A::Restart) << c.name << ", stop " << i;
        }
        EXPECT_EQ(answer, c.last) << c.name;
    }
}

TEST(WindowClientSize, DefaultsAndTheScreensRoom)
{
    struct Case {
        std::int32_t width, height;
        TClientSize room, expected;
    };
    const Case cases[] = {
        {640, 480, {1920, 1080}, {640, 480}},
        {0, -5, {1920, 1080}, {800, 600}},
        {-2147483647 - 1, 0, {1920, 1080}, {800, 600}},
        {100000, 100000, {1920, 1040}, {1920, 1040}},
        {32767, 300, {1920, 1040}, {1920, 300}},
        // 200 % on a 1080-line screen: 540 lines, less the panel.
        {800, 600, {960, 516}, {800, 516}},
        {0, 0, {700, 500}, {700, 500}},
        // No screen says how much room it has.
        {32767, 32767, {0, 0}, {32767, 32767}},
    };
    for (const Case& c : cases) {
        const TClientSize size = WindowClientSize(c.width, c.height, c.room);
        EXPECT_EQ(size.width, c.expected.width) << c.width << " x " << c.height;
        EXPECT_EQ(size.height, c.expected.height) << c.width << " x " << c.height;
    }
}

// The environment kept at the start, not what was set after it.
TEST(UserEnvironment, AsItWasWhenKept)
{
    ::setenv("KORVANE_TEST_KEPT", "avant", 1);
    ::unsetenv("KORVANE_TEST_LATER");
    KeepUserEnvironment();
    ::setenv("KORVANE_TEST_KEPT", "après", 1);
    ::setenv("KORVANE_TEST_LATER", "1", 1);
    KeepUserEnvironment();  // only the first counts
    const std::vector<std::string> kept = UserEnvironment();
    int found = 0;
    for (const std::string& entry : kept) {
        EXPECT_NE(entry.rfind("KORVANE_TEST_LATER=", 0), 0u);
        if (entry == "KORVANE_TEST_KEPT=avant")
            ++found;
        EXPECT_NE(entry, "KORVANE_TEST_KEPT=après");
    }
    EXPECT_EQ(found, 1);
}
