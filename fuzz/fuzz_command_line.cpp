// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a program answers before it starts, on any command line and any display environment.
//
// Input: fields separated by NUL bytes. The first six are QT_QPA_PLATFORM, XDG_SESSION_TYPE,
// DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET and XDG_RUNTIME_DIR, each unset when the field is
// empty and otherwise its value after the first byte; the rest are the arguments. An X server
// answers when its name ends with "1", a compositor when its socket's path does.
//
// --help and --version before any "--" answer on standard output alone with status 0, without
// looking for a display, the first of them winning; otherwise the program starts, or ends with
// status 1 and one line on standard error that names it, never both streams and never another
// status.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/core/command_line.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            fields.emplace_back();
        else
            fields.back() += static_cast<char>(data[i]);
    }
    fields.resize(std::max<std::size_t>(fields.size(), 6));
    std::optional<std::string> variables[6];
    for (int i = 0; i < 6; ++i) {
        if (!fields[i].empty())
            variables[i] = fields[i].substr(1);
    }
    const korvane::DisplayEnvironment environment{variables[0], variables[1], variables[2],
                                                  variables[3], variables[4], variables[5]};
    const std::vector<std::string> arguments(fields.begin() + 6, fields.end());

    bool probed = false;
    const auto endsInOne = [&probed](const std::string& text) {
        probed = true;
        return !text.empty() && text.back() == '1';
    };
    const korvane::ProgramAbout about{"concrete_mix", "Ciment, sable et gravier", "1.0.0"};
    const korvane::StartAnswer answer =
        korvane::AnswerBeforeStart(arguments, about, environment, {endsInOne, endsInOne});

    std::optional<std::string> request;
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "--version") {
            request = argument;
            break;
        }
    }
    if (request) {
        FUZZ_CHECK(answer.exitStatus == 0);
        FUZZ_CHECK(!probed);
        FUZZ_CHECK(answer.error.empty());
        if (*request == "--version")
            FUZZ_CHECK(answer.out == "concrete_mix 1.0.0\n");
        else
            FUZZ_CHECK(answer.out.starts_with("Utilisation : concrete_mix [--help | --version]\n") &&
                       answer.out.ends_with("\n"));
    } else if (answer.exitStatus) {
        FUZZ_CHECK(*answer.exitStatus == 1);
        FUZZ_CHECK(answer.out.empty());
        FUZZ_CHECK(answer.error.starts_with("concrete_mix : ") && answer.error.ends_with(".\n"));
        FUZZ_CHECK(answer.error.find('\n') == answer.error.size() - 1);
    } else {
        FUZZ_CHECK(answer.out.empty() && answer.error.empty());
    }
    return 0;
}
