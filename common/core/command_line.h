// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a program does before it builds its application object: answer --help and --version, or
// stop with one line when there is no display to open its window on. No Qt: the caller looks at
// the display through the probes it passes, and carries out the answer.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvane {

// Who the program is, for its help and version texts.
struct ProgramAbout {
    std::string_view name;     // the name it was started by: "korvane", "concrete_mix"
    std::string_view summary;  // what it does, one line in French
    std::string_view version;  // "1.0.0"
};

// The environment variables that choose and reach a display; nullopt when unset.
struct DisplayEnvironment {
    std::optional<std::string> qtQpaPlatform{};   // QT_QPA_PLATFORM
    std::optional<std::string> xdgSessionType{};  // XDG_SESSION_TYPE
    std::optional<std::string> display{};         // DISPLAY
    std::optional<std::string> waylandDisplay{};  // WAYLAND_DISPLAY
    std::optional<std::string> waylandSocket{};   // WAYLAND_SOCKET, a connection handed down
    std::optional<std::string> xdgRuntimeDir{};   // XDG_RUNTIME_DIR
};

// Whether a display can be reached: an X server by its display name, a Wayland compositor by the
// path of its socket.
struct DisplayProbes {
    std::function<bool(const std::string& displayName)> xServerAnswers;
    std::function<bool(const std::string& socketPath)> waylandCompositorAnswers;
};

// What the program must do. With exitStatus set it writes out to standard output and error to
// standard error, and ends with that status without any window; otherwise it starts as usual.
struct StartAnswer {
    std::optional<int> exitStatus;
    std::string out;
    std::string error;
};

// arguments are the program's, its name excluded. "--help" and "--version" answer (the first of
// them wins) up to a "--"; every other argument is left to the program and to Qt, which takes
// options of its own (-platform, -display, -reverse, …), exactly as before. Without a display
// for the platform Qt would choose (QT_QPA_PLATFORM or -platform first, then the session type:
// X11 by default, Wayland or X11 in a Wayland session), the answer is status 1 and one French
// line naming what is missing. Platforms that need no display (offscreen, minimal, vnc, …) are
// never probed.
StartAnswer AnswerBeforeStart(std::span<const std::string> arguments, const ProgramAbout& about,
                              const DisplayEnvironment& environment, const DisplayProbes& probes);

}  // namespace korvane
