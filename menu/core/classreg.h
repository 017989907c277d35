// The per-user class registry: which library file provides a control, by class id. It stands in
// for the desktop's component registry, in a small file of the user's configuration folder.
#pragma once

#include <string>

namespace menu {

// The Flash control's class id.
inline constexpr const char* kShockwaveFlashClassId = "{D27CDB6E-AE6D-11CF-96B8-444553540000}";

// $XDG_CONFIG_HOME/korvane/classes.ini, or ~/.config/korvane/classes.ini.
std::string ClassRegistryFile();

// The full path of the library registered for the class id, or "" when there is none.
std::string LookupClassLibrary(const std::string& class_id);

// Records or removes the library of a class id. Other entries are kept; the file is replaced
// in one step, so a reader never sees half of it. Returns false when the file cannot be written.
bool RegisterClassLibrary(const std::string& class_id, const std::string& library_path);
bool UnregisterClassLibrary(const std::string& class_id);

// What a control library's DllRegisterServer does: records, for the class id, the full path of
// the library that holds address (any function of the library).
bool RegisterLibraryOf(const std::string& class_id, const void* address);

}  // namespace menu
