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

unsigned g_error_mode = 0;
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
    const unsigned previous = g_error_mode;
    g_error_mode = mode;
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

bool CallLibraryEntry(const std::string& file_name, const std::string& entry_name, bool fail_critical_errors,
                      std::string* problem)
{
    std::string said;
    bool result = false;
    const std::string saved_dir = GetCurrentDir();
    if (g_cursor.showWait)
        g_cursor.showWait();
    const unsigned saved_mode =
        SetErrorMode(kSemNoOpenFileErrorBox | (fail_critical_errors ? kSemFailCriticalErrors : 0u));
    Finally restore_state([&] {
        if (!saved_dir.empty())
            SetCurrentDir(saved_dir);
        SetErrorMode(saved_mode);
        if (g_cursor.restore)
            g_cursor.restore();
    });

    SetCurrentDir(GetSystemDir());
    std::string folder = ExtractFilePath(file_name);
    if (!folder.empty())
        folder.pop_back();
    if (!folder.empty())
        SetCurrentDir(folder);

    bool failed = false;
    std::string failure;
    {
        const LibraryFloatingPoint library_fp;
        if (void* library = ::dlopen(file_name.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            using Entry = std::int32_t (*)();
            if (void* symbol = ::dlsym(library, entry_name.c_str())) {
                result = true;
                // The error's type, its message and its destructor may all live in the library:
                // take what it says while the library is still loaded, and let it go before
                // the library is released.
                try {
                    const std::int32_t status = reinterpret_cast<Entry>(symbol)();
                    if (status < 0) {
                        char code[16];
                        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(status));
                        said = entry_name + " de " + file_name + " a échoué (code " + code + ")";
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
                said = file_name + " ne contient pas le point d'entrée " + entry_name;
            }
            ::dlclose(library);
        } else {
            const char* why = ::dlerror();
            said = "Impossible de charger " + file_name + (why ? std::string(" : ") + why : std::string());
        }
    }
    if (problem)
        *problem = said;
    if (failed)
        throw korvane::Exception("Erreur dans " + entry_name + " de " + file_name +
                                 (failure.empty() ? std::string() : " : " + failure));
    return result;
}

std::string RegisterControlLibrary(const std::string& file_name, bool do_register)
{
    std::string problem;
    CallLibraryEntry(file_name, do_register ? "DllRegisterServer" : "DllUnregisterServer", true, &problem);
    return problem;
}

}  // namespace menu
