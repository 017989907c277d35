// Starting programs and opening documents for the launcher, as a desktop shell does.
#pragma once

#include <string>

namespace menu {

// An executable file is started on its own, with folder as its working folder; any other file
// is opened with the desktop's application for its type. Never waits; a file that is missing or
// cannot be started or opened is only traced on the log.
void ShellExecute(const std::string& file, const std::string& folder);

}  // namespace menu
