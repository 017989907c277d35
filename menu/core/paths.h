// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// File name helpers of the launcher.
#pragma once

#include <string>

namespace menu {

// The folder part of a path, ending in "/" ("" when there is none).
std::string ExtractFilePath(const std::string& path);
// The path with the extension of its file name replaced by ext (which starts with "."), or ext
// appended when the name has none: the files beside the program (korvane::FileBesideProgram).
std::string ChangeFileExt(const std::string& path, const std::string& ext);
bool FileExists(const std::string& path);

}  // namespace menu
