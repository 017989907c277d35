// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Control libraries for the registration tests. FIXTURE_KIND selects the behaviour of the
// entry points; each records what it saw in the file named by $KORVANE_FIXTURE_LOG.
//   0  no entry points
//   1  both entry points, which succeed
//   2  registration raises a standard library error
//   3  registration raises an error type of the library's own
//   4  registration raises something that is not a std::exception, of the library's own type
//   5  built as with fast-math: loading it switches flush-to-zero on, and registration leaves
//      the rounding direction downward
//   6  registration reports a failure in its status code and says why
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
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

#if FIXTURE_KIND == 3
// Its type information, its message and its code are all in this library: they are gone once
// the library is unloaded.
class RegistrationRefused : public std::exception {
public:
    const char* what() const noexcept override;
};
const char* RegistrationRefused::what() const noexcept
{
    return "enregistrement refusé";
}
#elif FIXTURE_KIND == 4
struct Refusal {
    int code;
};
#elif FIXTURE_KIND == 5
// What the start-up file of a fast-math build does when the library is loaded.
__attribute__((constructor)) void FlushDenormalsToZero()
{
    std::uint32_t csr = 0;
    asm volatile("stmxcsr %0" : "=m"(csr));
    csr |= 0x8040;  // flush-to-zero, denormals-are-zero
    asm volatile("ldmxcsr %0" : : "m"(csr));
}
#endif

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer()
{
    Record("register");
#if FIXTURE_KIND == 2
    throw std::runtime_error("registration failed");
#elif FIXTURE_KIND == 3
    throw RegistrationRefused();
#elif FIXTURE_KIND == 4
    throw Refusal{5};
#elif FIXTURE_KIND == 5
    const std::uint16_t down = 0x067F;
    asm volatile("fldcw %0" : : "m"(down));
#elif FIXTURE_KIND == 6
    return static_cast<std::int32_t>(0x80070005);
#endif
    return 0;
}

#if FIXTURE_KIND == 6
extern "C" __attribute__((visibility("default"))) const char* KorvaneRegistrationError()
{
    return "registre en lecture seule";
}
#endif

extern "C" __attribute__((visibility("default"))) std::int32_t DllUnregisterServer()
{
    Record("unregister");
    return 0;
}
#endif
