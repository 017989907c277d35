// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Starting programs and opening documents for the launcher, as a desktop shell does.
#pragma once

#include <string>

namespace menu {

// An executable file is started on its own, with folder as its working folder; any other file
// is opened with the desktop's application for its type. Never waits for the program; every
// start and opening is traced on the log, and so is a file that is missing or cannot be started
// or opened (which is not reported otherwise).
void ShellExecute(const std::string& file, const std::string& folder);

// Opens an address (a web page, mail) with the desktop's application for it, as ShellExecute
// opens a document: with the user's environment, without waiting.
void OpenOnDesktop(const std::string& address);

}  // namespace menu
