// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The first step of every program's main, before its QApplication exists: --help and --version
// are answered, and a program without a display says so in French and ends with status 1 instead
// of Qt's abort.
#pragma once

#include <optional>
#include <string_view>

namespace korvane {

// The exit status when the program must end here (its answer is written), or nullopt to go on.
// summary says in one French line what the program does, for --help.
std::optional<int> AnswerBeforeStart(int argc, char** argv, std::string_view summary);

}  // namespace korvane
