// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/registration.h"

#include <cfenv>
#include <climits>
#include <cstdint>
#include <cstdio>

#include <dlfcn.h>
#include <unistd.h>

#include "common/core/errors.h"
#include "common/core/fpenv.h"
#include "menu/core/paths.h"

namespace menu {

namespace {

unsigned g_errorMode = 0;
CursorHooks g_cursor;

// Runs a restoring step when the scope ends, also when an error passes through.
template <class F>
class Finally {
public:
    explicit Finally(F f) : f_(std::move(f)) {}
    ~Finally() { f_(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    F f_;
};

// While a library's own code runs: all exceptions masked, 53-bit precision, to nearest.
constexpr std::uint16_t kLibraryControlWord = 0x027F;

}  // namespace

std::string GetSystemDir()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&std::fopen), &info) != 0 && info.dli_fname)
        return ExtractFilePath(info.dli_fname).substr(0, ExtractFilePath(info.dli_fname).size() - 1);
    return "/usr/lib";
}

std::string GetCurrentDir()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool SetCurrentDir(const std::string& folder)
{
    return ::chdir(folder.c_str()) == 0;
}

unsigned SetErrorMode(unsigned mode)
{
    const unsigned previous = g_errorMode;
    g_errorMode = mode;
    return previous;
}

void SetCursorHooks(CursorHooks hooks)
{
    g_cursor = std::move(hooks);
}

LibraryFloatingPoint::LibraryFloatingPoint()
{
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
    korvane::Set8087CW(kLibraryControlWord);
}

LibraryFloatingPoint::~LibraryFloatingPoint()
{
    std::fesetenv(&saved_);
    std::feclearexcept(FE_ALL_EXCEPT);
}

bool CallLibraryEntry(const std::string& fileName, const std::string& entryName, bool failCriticalErrors,
                      std::string* problem)
{
    std::string said;
    bool result = false;
    const std::string savedDir = GetCurrentDir();
    if (g_cursor.showWait)
        g_cursor.showWait();
    const unsigned savedMode =
        SetErrorMode(kSemNoOpenFileErrorBox | (failCriticalErrors ? kSemFailCriticalErrors : 0u));
    Finally restoreState([&] {
        if (!savedDir.empty())
            SetCurrentDir(savedDir);
        SetErrorMode(savedMode);
        if (g_cursor.restore)
            g_cursor.restore();
    });

    SetCurrentDir(GetSystemDir());
    std::string folder = ExtractFilePath(fileName);
    if (!folder.empty())
        folder.pop_back();
    if (!folder.empty())
        SetCurrentDir(folder);

    bool failed = false;
    std::string failure;
    {
        const LibraryFloatingPoint libraryFp;
        if (void* library = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            using Entry = std::int32_t (*)();
            if (void* symbol = ::dlsym(library, entryName.c_str())) {
                result = true;
                // The error's type, its message and its destructor may all live in the library:
                // take what it says while the library is still loaded, and let it go before
                // the library is released.
                try {
                    const std::int32_t status = reinterpret_cast<Entry>(symbol)();
                    if (status < 0) {
                        char code[16];
                        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(status));
                        said = entryName + " de " + fileName + " a échoué (code " + code + ")";
                        const auto why = reinterpret_cast<RegistrationErrorFunction>(::dlsym(library, kRegistrationErrorEntry));
                        const char* text = why ? why() : nullptr;
                        if (text && *text)
                            said += " : " + std::string(text);
                    }
                } catch (const std::exception& e) {
                    failed = true;
                    failure = e.what();
                } catch (...) {
                    failed = true;
                }
            } else {
                said = fileName + " ne contient pas le point d'entrée " + entryName;
            }
            ::dlclose(library);
        } else {
            const char* why = ::dlerror();
            said = "Impossible de charger " + fileName + (why ? std::string(" : ") + why : std::string());
        }
    }
    if (problem)
        *problem = said;
    if (failed)
        throw korvane::Exception("Erreur dans " + entryName + " de " + fileName +
                                 (failure.empty() ? std::string() : " : " + failure));
    return result;
}

std::string RegisterControlLibrary(const std::string& fileName, bool doRegister)
{
    std::string problem;
    CallLibraryEntry(fileName, doRegister ? "DllRegisterServer" : "DllUnregisterServer", true, &problem);
    return problem;
}

}  // namespace menu
