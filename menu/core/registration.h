// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading a control library and calling one of its parameterless entry points, with care for
// the process state: the current directory, the cursor, the error mode and the floating-point
// control word are restored whatever happens.
#pragma once

#include <cfenv>
#include <cstdint>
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

// The floating-point environment a library's own code runs in, for as long as the guard lives:
// every exception masked, 53-bit precision, to nearest, no flush-to-zero. The whole environment
// of the caller (x87 control word and SSE control register alike) is restored afterwards, with
// no fault pending: a library built with fast-math switches flush-to-zero on when it is loaded,
// and that must not leak into the rest of the program.
class LibraryFloatingPoint {
public:
    LibraryFloatingPoint();
    ~LibraryFloatingPoint();
    LibraryFloatingPoint(const LibraryFloatingPoint&) = delete;
    LibraryFloatingPoint& operator=(const LibraryFloatingPoint&) = delete;

private:
    std::fenv_t saved_;
};

// Loads fileName, calls entryName if the library has it, and releases the library. True when
// the entry point was found and called (whatever it returned). An error the entry point raises,
// of whatever type, comes back to the caller as a korvane::Exception naming the entry point and
// the file, once the library is released and the state restored: the library's own error types
// are gone with it. problem, when given, is set to what went wrong, in French, naming the file:
// the library cannot be loaded, it lacks the entry point, or the entry point reported a failure
// (a negative status code); it is left empty when the entry point reported success.
bool CallLibraryEntry(const std::string& fileName, const std::string& entryName, bool failCriticalErrors,
                      std::string* problem = nullptr);

// A control library's registration entry points return 0 (or another status that is not
// negative) on success, a negative status on failure; the library may then say why, in French,
// through this optional entry point (a text that lives until the next registration call).
inline constexpr char kRegistrationErrorEntry[] = "KorvaneRegistrationError";
using RegistrationErrorFunction = const char* (*)();
inline constexpr std::int32_t kRegistrationFailed = static_cast<std::int32_t>(0x80004005);

// Calls "DllRegisterServer" (doRegister) or "DllUnregisterServer" of the library. Returns what
// went wrong, in French (see CallLibraryEntry), or "" when the registration was made: a failed
// registration is told to the user, who otherwise sees only that the control still cannot be
// created.
std::string RegisterControlLibrary(const std::string& fileName, bool doRegister);

}  // namespace menu
