// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The files a program reads beside itself: where they are, and reading one whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace korvane {

// The file beside the program that bears its name: the program's path with the extension of its
// name replaced by extension (which starts with "."), or extension appended when the name has
// none. "/opt/k/menu.exe" and "/opt/k/menu" both give "/opt/k/menu.ini"; a dot in a folder's
// name is no extension ("/opt/k.v2/menu" gives "/opt/k.v2/menu.ini"), nor is the dot that starts a
// hidden name (".menu" gives ".menu.ini").
std::filesystem::path FileBesideProgram(std::filesystem::path program, std::string_view extension);

// Why a file could not be read.
enum class TFileProblem {
    fpNone,
    fpMissing,       // no such file (or a part of its path is no folder)
    fpFolder,        // the path names a folder
    fpNotPlainFile,  // a pipe, a device, a socket
    fpUnreadable,    // it could not be opened or read: error says why
    fpTooLarge,      // it holds more bytes than the limit
};

struct TFileContents {
    TFileProblem problem = TFileProblem::fpNone;
    int error = 0;      // the system's error number, for fpUnreadable
    std::string bytes;  // the whole file when problem is fpNone, otherwise empty
};

// The bytes of a plain file of at most limit bytes. It is opened once and checked on what was
// opened, so that a file replaced between a check and the reading cannot slip through; a pipe is
// refused at once rather than waited on. Never raises for a file that cannot be read.
TFileContents ReadWholeFile(const std::filesystem::path& file,
                            std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace korvane
