// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a program answers before it starts, over command lines and display environments, with
// displays that answer or not as each case says.
#include "common/core/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using korvane::AnswerBeforeStart;
using korvane::DisplayEnvironment;

const korvane::ProgramAbout kAbout{"korvane", "Choisir une calculatrice", "1.0.0"};

constexpr const char* kNoX11 =
    "korvane : aucun affichage graphique n'est accessible ; ce programme a besoin d'un affichage X11 (DISPLAY).\n";
constexpr const char* kNoWayland = "korvane : aucun affichage graphique n'est accessible ; ce programme a besoin "
                                   "d'un affichage Wayland (WAYLAND_DISPLAY).\n";
constexpr const char* kNoEither = "korvane : aucun affichage graphique n'est accessible ; ce programme a besoin "
                                  "d'un affichage X11 (DISPLAY) ou Wayland (WAYLAND_DISPLAY).\n";

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    DisplayEnvironment environment;
    int status;             // -1: the program starts
    const char* outStart;  // what standard output begins with
    const char* error;
};

TEST(AnswerBeforeStart, AnswersOrStartsAsTheCommandLineAndDisplaySay)
{
    // The displays that answer here: X server ":1" and the compositor at /run/user/1/wayland-1.
    std::vector<std::string> probed;
    const korvane::DisplayProbes probes{
        [&](const std::string& name) { probed.push_back("x:" + name); return name == ":1"; },
        [&](const std::string& path) { probed.push_back("wl:" + path); return path == "/run/user/1/wayland-1"; }};
    const DisplayEnvironment nothing;
    DisplayEnvironment x11;
    x11.display = ":1";
    DisplayEnvironment deadX11;
    deadX11.display = ":9";
    DisplayEnvironment waylandSession;
    waylandSession.xdgSessionType = "wayland";
    waylandSession.waylandDisplay = "wayland-1";
    waylandSession.xdgRuntimeDir = "/run/user/1";
    DisplayEnvironment waylandWithoutSession = waylandSession;
    waylandWithoutSession.xdgSessionType.reset();
    DisplayEnvironment deadWaylandSession = waylandSession;
    deadWaylandSession.waylandDisplay = "wayland-9";
    DisplayEnvironment waylandSessionWithX11 = deadWaylandSession;
    waylandSessionWithX11.display = ":1";
    const auto withPlatform = [](DisplayEnvironment environment, const char* platform) {
        environment.qtQpaPlatform = platform;
        return environment;
    };

    const std::vector<Case> cases = {
        {"help without any display", {"--help"}, nothing, 0, "Utilisation : korvane [--help | --version]\n"
                                                            "Choisir une calculatrice\n\nOptions :\n", ""},
        {"version without any display", {"--version"}, nothing, 0, "korvane 1.0.0\n", ""},
        {"the first of help and version wins", {"--version", "--help"}, nothing, 0, "korvane 1.0.0\n", ""},
        {"after other arguments", {"-reverse", "fichier", "--help"}, nothing, 0, "Utilisation : ", ""},
        {"not after --", {"--", "--help"}, x11, -1, "", ""},
        {"other arguments are left alone", {"-h", "--aide", "-version", "--help=1"}, x11, -1, "", ""},
        {"no display at all", {}, nothing, 1, "", kNoX11},
        {"an empty DISPLAY", {}, withPlatform(DisplayEnvironment{.display = ""}, ""), 1, "", kNoX11},
        {"an X server that answers", {}, x11, -1, "", ""},
        {"an X server that does not", {}, deadX11, 1, "", kNoX11},
        {"-display chooses the X server", {"-display", ":1"}, deadX11, -1, "", ""},
        {"--display too", {"--display", ":9"}, x11, 1, "", kNoX11},
        {"a Wayland session", {}, waylandSession, -1, "", ""},
        {"a Wayland session, its compositor gone", {}, deadWaylandSession, 1, "", kNoEither},
        {"a Wayland session falls back to X11", {}, waylandSessionWithX11, -1, "", ""},
        {"Qt chooses X11 outside a Wayland session", {}, waylandWithoutSession, 1, "", kNoX11},
        {"QT_QPA_PLATFORM=wayland", {}, withPlatform(waylandWithoutSession, "wayland"), -1, "", ""},
        {"QT_QPA_PLATFORM=wayland without its compositor", {}, withPlatform(x11, "wayland"), 1, "", kNoWayland},
        {"QT_QPA_PLATFORM=xcb with options", {}, withPlatform(waylandSession, "xcb:nograb"), 1, "", kNoX11},
        {"a list is tried in order", {}, withPlatform(x11, "wayland;xcb"), -1, "", ""},
        {"offscreen needs no display", {}, withPlatform(nothing, "offscreen"), -1, "", ""},
        {"nor minimal, with options", {}, withPlatform(nothing, "minimal:enable_fonts"), -1, "", ""},
        {"-platform before QT_QPA_PLATFORM", {"-platform", "offscreen"}, withPlatform(nothing, "xcb"), -1, "", ""},
        {"--platform too", {"--platform", "xcb"}, withPlatform(nothing, "offscreen"), 1, "", kNoX11},
        {"a -platform without its value is Qt's to refuse", {"-platform"}, withPlatform(nothing, "offscreen"), -1,
         "", ""},
        {"help even where the display would fail", {"--help"}, deadX11, 0, "Utilisation : ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probed.clear();
        const korvane::StartAnswer answer = AnswerBeforeStart(c.arguments, kAbout, c.environment, probes);
        EXPECT_EQ(answer.exitStatus.value_or(-1), c.status);
        EXPECT_TRUE(answer.out.starts_with(c.outStart)) << answer.out;
        EXPECT_EQ(answer.out.empty(), std::string(c.outStart).empty());
        EXPECT_EQ(answer.error, c.error);
        // The answers to --help and --version never look for a display.
        if (c.status == 0) {
            EXPECT_TRUE(probed.empty());
        }
    }
}

TEST(AnswerBeforeStart, HelpFitsOneScreen)
{
    const auto answer = AnswerBeforeStart(std::vector<std::string>{"--help"}, kAbout, {}, {});
    EXPECT_LE(std::count(answer.out.begin(), answer.out.end(), '\n'), 24);
    std::size_t start = 0;
    for (std::size_t end; (end = answer.out.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80u) << answer.out.substr(start, end - start);
    EXPECT_EQ(start, answer.out.size()) << "the last line ends with a line break";
    EXPECT_NE(answer.out.find("man korvane"), std::string::npos);
}

TEST(AnswerBeforeStart, FindsTheWaylandSocketAsTheClientLibraryDoes)
{
    const std::vector<std::pair<DisplayEnvironment, std::string>> cases = {
        {{.waylandDisplay = "wayland-1", .xdgRuntimeDir = "/run/user/1"}, "/run/user/1/wayland-1"},
        {{.waylandDisplay = "/tmp/ailleurs/wl", .xdgRuntimeDir = "/run/user/1"}, "/tmp/ailleurs/wl"},
        {{.waylandDisplay = "", .xdgRuntimeDir = "/run/user/1"}, "/run/user/1/wayland-0"},
        {{.xdgRuntimeDir = "/run/user/1"}, "/run/user/1/wayland-0"},
        {{.waylandDisplay = "wayland-1"}, ""},
        {{.waylandDisplay = "wayland-1", .waylandSocket = "5"}, ""},
    };
    for (auto [environment, expected] : cases) {
        SCOPED_TRACE(expected);
        environment.qtQpaPlatform = "wayland";
        std::string probed;
        const korvane::DisplayProbes probes{[](const std::string&) { return false; },
                                            [&](const std::string& path) { probed = path; return true; }};
        const auto answer = AnswerBeforeStart({}, kAbout, environment, probes);
        EXPECT_EQ(probed, expected);
        // Without a runtime folder there is no socket to reach; a handed-down connection is enough.
        EXPECT_EQ(answer.exitStatus.has_value(), expected.empty() && !environment.waylandSocket);
    }
}

}  // namespace
