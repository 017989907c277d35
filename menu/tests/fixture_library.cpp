// Control libraries for the registration tests. FIXTURE_KIND selects the behaviour of the
// entry points; each records what it saw in the file named by $KORVANE_FIXTURE_LOG.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

#if FIXTURE_KIND != 0
namespace {

void Record(const char* entry)
{
    const char* log = std::getenv("KORVANE_FIXTURE_LOG");
    if (!log)
        return;
    char cwd[4096] = "";
    if (!::getcwd(cwd, sizeof cwd))
        cwd[0] = '\0';
    std::uint16_t cw = 0;
    asm volatile("fnstcw %0" : "=m"(cw));
    if (FILE* f = std::fopen(log, "a")) {
        std::fprintf(f, "%s %s 0x%04X\n", entry, cwd, cw);
        std::fclose(f);
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer()
{
    Record("register");
#if FIXTURE_KIND == 2
    throw std::runtime_error("registration failed");
#endif
    return 0;
}

extern "C" __attribute__((visibility("default"))) std::int32_t DllUnregisterServer()
{
    Record("unregister");
    return 0;
}
#endif
