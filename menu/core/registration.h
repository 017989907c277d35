// Loading a control library and calling one of its parameterless entry points, with care for
// the process state: the current directory, the cursor, the error mode and the floating-point
// control word are restored whatever happens.
#pragma once

#include <functional>
#include <string>

namespace menu {

// The system's library folder (where the C library lives).
std::string GetSystemDir();

// The current directory of the process ("" when it cannot be read).
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& folder);

// The error mode has no counterpart on this platform (no system error boxes appear when a
// library is missing): the value is only remembered, so that callers save and restore it alike.
inline constexpr unsigned kSemFailCriticalErrors = 0x0001;
inline constexpr unsigned kSemNoOpenFileErrorBox = 0x8000;
unsigned SetErrorMode(unsigned mode);  // returns the previous mode

// The wait cursor, shown by the window layer; nothing by default.
struct CursorHooks {
    std::function<void()> showWait;  // shows the wait cursor over the current one
    std::function<void()> restore;   // puts back the cursor that showWait replaced
};
void SetCursorHooks(CursorHooks hooks);

// Loads file_name, calls entry_name if the library has it, and releases the library. True when
// the entry point was found and called (whatever it returned). An error the entry point raises
// passes on to the caller once the library is released and the state restored.
bool CallLibraryEntry(const std::string& file_name, const std::string& entry_name, bool fail_critical_errors);

// Calls "DllRegisterServer" (do_register) or "DllUnregisterServer" of the library; the outcome
// is not reported.
void RegisterControlLibrary(const std::string& file_name, bool do_register);

}  // namespace menu
