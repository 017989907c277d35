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

// Records or removes the library of a class id in the user's registry, read back exactly by
// LookupClassLibrary. Only the class's own line changes, and every other line (other classes,
// other sections, comments) keeps its bytes, whatever their encoding (UTF-16 included), with the
// file's line ends. The new text replaces the file whole, never in place (see
// korvane::TFileReplacement): a link to it stays a link, the file keeps its mode and owner, and a
// failure at any step (a full disk, say) leaves it as it was, byte for byte. Two programs
// registering at once take turns. The folder is created, parents included, when missing. Raises
// korvane::Exception, with a message that says what went wrong, when the file cannot be written
// or the path cannot be recorded.
void RegisterClassLibrary(const std::string& classId, const std::string& libraryPath);
void UnregisterClassLibrary(const std::string& classId);

// The same edits of a given registry file: the package's own tool registers the control in the
// system's registry with them. A registry made where there was none, and its missing folders, are
// the user's alone (raUser) or read by every user (raEveryone).
enum class TRegistryAccess { raUser, raEveryone };
void RegisterClassLibraryIn(const std::string& file, const std::string& classId, const std::string& libraryPath,
                            TRegistryAccess access);
// brRemove: a registry left with nothing but its section's header (and blank lines) goes, unless
// it is reached through a link; the package removes the registry it made this way.
enum class TBareRegistry { brKeep, brRemove };
void UnregisterClassLibraryIn(const std::string& file, const std::string& classId, TBareRegistry bare);

// What a control library's DllRegisterServer does: records, for the class id, the full path of
// the library that holds address (any function of the library). Raises like
// RegisterClassLibrary.
void RegisterLibraryOf(const std::string& classId, const void* address);

}  // namespace menu
