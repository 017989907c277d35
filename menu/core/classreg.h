// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The class registry: which library file provides a control, by class id. It stands in for the
// desktop's component registry, in small settings files named korvane/classes.ini, section
// "InprocServer32", one line "class id=library path" per class: the user's own in the user's
// configuration folder, and the system's in the XDG system configuration folders, where
// installing the suite registers its control for every user.
#pragma once

#include <string>
#include <vector>

namespace menu {

// The Flash control's class id, set by the build (the package's maintainer scripts register the
// control under the same one).
inline constexpr const char* kShockwaveFlashClassId = KORVANE_FLASH_CLASS_ID;

// $XDG_CONFIG_HOME/korvane/classes.ini, or $HOME/.config/korvane/classes.ini when
// XDG_CONFIG_HOME is unset, empty or relative. Raises korvane::Exception when neither gives an
// absolute folder.
std::string ClassRegistryFile();

// The registry files in the order they are read: the user's (when there is a user folder), then
// korvane/classes.ini in each absolute folder of $XDG_CONFIG_DIRS (/etc/xdg when it names none),
// then in etc/xdg of the prefix the running program is installed under.
std::vector<std::string> ClassRegistryFiles();

// The full path of the library registered for the class id, or "" when there is none. The first
// entry, in the order of ClassRegistryFiles, whose library file exists wins; when none exists,
// the first entry found. Registration writes only the user's file.
std::string LookupClassLibrary(const std::string& classId);

// Records or removes the library of a class id, read back exactly by LookupClassLibrary. The
// file is edited in place, through a symbolic link to it, keeping its mode, under an exclusive
// lock (flock) held from reading to writing; only the class's own line changes, and every other
// line (other classes, other sections, comments) keeps its bytes, whatever their encoding. The
// folder is created, parents included, when missing. Raises korvane::Exception, with a message
// that says what went wrong, when the file cannot be written or the path cannot be recorded.
void RegisterClassLibrary(const std::string& classId, const std::string& libraryPath);
void UnregisterClassLibrary(const std::string& classId);

// What a control library's DllRegisterServer does: records, for the class id, the full path of
// the library that holds address (any function of the library). Raises like
// RegisterClassLibrary.
void RegisterLibraryOf(const std::string& classId, const void* address);

}  // namespace menu
