#include "registration.h"

#include <cfenv>
#include <climits>
#include <cstdint>
#include <cstdio>

#include <dlfcn.h>
#include <unistd.h>

#include "fpenv.h"
#include "paths.h"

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

bool CallLibraryEntry(const std::string& file_name, const std::string& entry_name, bool fail_critical_errors)
{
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

    const std::uint16_t saved_cw = korvane::Get8087CW();
    std::feclearexcept(FE_ALL_EXCEPT);
    korvane::Set8087CW(kLibraryControlWord);
    Finally restore_fpu([&] {
        std::feclearexcept(FE_ALL_EXCEPT);
        korvane::Set8087CW(saved_cw);
    });

    void* library = ::dlopen(file_name.c_str(), RTLD_NOW | RTLD_LOCAL);
    Finally release([&] {
        if (library)
            ::dlclose(library);
    });
    if (library) {
        using Entry = std::int32_t (*)();
        if (void* symbol = ::dlsym(library, entry_name.c_str())) {
            result = true;
            reinterpret_cast<Entry>(symbol)();
        }
    }
    return result;
}

void RegisterControlLibrary(const std::string& file_name, bool do_register)
{
    CallLibraryEntry(file_name, do_register ? "DllRegisterServer" : "DllUnregisterServer", true);
}

}  // namespace menu
