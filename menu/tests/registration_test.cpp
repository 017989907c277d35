// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/registration.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "common/core/errors.h"
#include "common/core/fpenv.h"
#include "menu/core/classreg.h"
#include "tests/support/scratch.h"

using namespace menu;
namespace fs = std::filesystem;

namespace {

// Where the fixture libraries are built (set by the build).
const fs::path kFixtures = KORVANE_FIXTURE_DIR;

// The SSE control register (rounding, flush-to-zero, masks), without the status flags.
std::uint32_t Mxcsr()
{
    std::uint32_t csr = 0;
    asm volatile("stmxcsr %0" : "=m"(csr));
    return csr & ~0x3Fu;
}

class Registration : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_ / "lib");
        log_ = dir_ / "calls.log";
        ::setenv("KORVANE_FIXTURE_LOG", log_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        // An empty system registry: what this machine has registered must not count.
        ::setenv("XDG_CONFIG_DIRS", (dir_ / "system").c_str(), 1);
        SetCursorHooks({[this] { ++waits_; }, [this] { ++restores_; }});
        startDir_ = fs::current_path();
        fs::current_path(dir_);
        SetErrorMode(0x0004);
        korvane::SetRoundMode(korvane::TRoundingMode::rmUp);
        cw_ = korvane::Get8087CW();
        mxcsr_ = Mxcsr();
    }
    void TearDown() override
    {
        korvane::SetRoundMode(korvane::TRoundingMode::rmNearest);
        SetCursorHooks({});
        fs::current_path(startDir_);
    }
    // Copies a fixture library into the test folder, as a control file would lie there.
    std::string Place(const std::string& fixture, const std::string& name)
    {
        const fs::path target = dir_ / "lib" / name;
        fs::copy_file(kFixtures / fixture, target, fs::copy_options::overwrite_existing);
        return target.string();
    }
    std::string Log() const
    {
        std::ifstream in(log_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // What every call must leave as it found.
    void ExpectStateRestored()
    {
        EXPECT_EQ(fs::current_path(), dir_);
        EXPECT_EQ(SetErrorMode(0x0004), 0x0004u);
        EXPECT_EQ(waits_, restores_);
        EXPECT_EQ(korvane::Get8087CW(), cw_);
        EXPECT_EQ(Mxcsr(), mxcsr_);
        EXPECT_EQ(korvane::GetRoundMode(), korvane::TRoundingMode::rmUp);
        EXPECT_EQ(std::fegetround(), FE_UPWARD);
    }

    const korvane_test::ScratchDir scratch_;
    const fs::path dir_ = scratch_.path();
    fs::path log_, startDir_;
    int waits_ = 0, restores_ = 0;
    std::uint16_t cw_ = 0;
    std::uint32_t mxcsr_ = 0;
};

TEST_F(Registration, CallsTheEntryInTheLibrarysFolderWithTheLibraryControlWord)
{
    const std::string library = Place("libkorvane_fixture_register.so", "Flash.ocx");
    EXPECT_TRUE(CallLibraryEntry(library, "DllRegisterServer", true));
    EXPECT_EQ(Log(), "register " + (dir_ / "lib").string() + " 0x027F\n");
    EXPECT_EQ(waits_, 1);
    ExpectStateRestored();

    RegisterControlLibrary(library, false);
    EXPECT_NE(Log().find("unregister "), std::string::npos);
    ExpectStateRestored();
}

TEST_F(Registration, NothingToCallLeavesTheStateAsItWas)
{
    const std::string noEntry = Place("libkorvane_fixture_noentry.so", "Flash.ocx");
    std::ofstream(dir_ / "lib" / "notalibrary.ocx") << "not a library";
    const std::string cases[] = {
        (dir_ / "lib" / "missing.ocx").string(),
        (dir_ / "lib" / "notalibrary.ocx").string(),
        noEntry,
        "libkorvane-no-such-library.so",  // no folder: searched for on the library path
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(CallLibraryEntry(file, "DllRegisterServer", true));
        ExpectStateRestored();
    }
    EXPECT_EQ(Log(), "");
}

// What went wrong is said, naming the file, so that the launcher can tell the user.
TEST_F(Registration, AFailedRegistrationSaysWhy)
{
    const std::string refuses = Place("libkorvane_fixture_refuses.so", "Flash.ocx");
    const std::string noEntry = Place("libkorvane_fixture_noentry.so", "Sans.ocx");
    const std::string registers = Place("libkorvane_fixture_register.so", "Bon.ocx");
    const std::string missing = (dir_ / "lib" / "missing.ocx").string();
    struct Case {
        std::string file, starts;  // "": the registration was made
    };
    const Case cases[] = {
        {refuses, "DllRegisterServer de " + refuses + " a échoué (code 0x80070005) : registre en lecture seule"},
        {noEntry, noEntry + " ne contient pas le point d'entrée DllRegisterServer"},
        {missing, "Impossible de charger " + missing + " : "},
        {registers, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string problem = RegisterControlLibrary(c.file, true);
        EXPECT_EQ(problem.substr(0, c.starts.empty() ? std::string::npos : c.starts.size()), c.starts);
        ExpectStateRestored();
    }
}

// The library is released before the error reaches the caller, so the error must not be one of
// the library's own types: it comes back as ours, with what the library said when it said it.
TEST_F(Registration, AnErrorOfTheEntryComesBackAsOursAfterTheStateIsRestored)
{
    struct Case {
        const char* fixture;
        const char* said;  // what the library's error said, "" when it was no std::exception
    };
    const Case cases[] = {
        {"libkorvane_fixture_throws.so", " : registration failed"},
        {"libkorvane_fixture_ownerror.so", " : enregistrement refusé"},
        {"libkorvane_fixture_opaque.so", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        fs::remove(log_);
        const std::string library = Place(c.fixture, "Flash.ocx");
        try {
            CallLibraryEntry(library, "DllRegisterServer", true);
            ADD_FAILURE() << "no error";
        } catch (const korvane::Exception& e) {
            EXPECT_EQ(e.Message(), "Erreur dans DllRegisterServer de " + library + c.said);
        }
        EXPECT_EQ(Log(), "register " + (dir_ / "lib").string() + " 0x027F\n");
        ExpectStateRestored();
    }
}

TEST_F(Registration, AFastMathLibraryLeavesTheFloatingPointEnvironmentAsItWas)
{
    // The library turns flush-to-zero on when loaded and leaves the direction downward; both the
    // x87 unit and the SSE unit must be as before, and a denormal must stay a denormal.
    const std::string library = Place("libkorvane_fixture_fastmath.so", "Flash.ocx");
    EXPECT_TRUE(CallLibraryEntry(library, "DllRegisterServer", true));
    EXPECT_EQ(Log(), "register " + (dir_ / "lib").string() + " 0x027F\n");
    ExpectStateRestored();
    EXPECT_EQ(Mxcsr() & 0x8040u, 0u);
    volatile double tiny = std::numeric_limits<double>::min();
    volatile double half = tiny / 2;
    EXPECT_NE(half, 0.0);
}

TEST_F(Registration, SystemDirIsTheFolderOfTheCLibrary)
{
    const std::string dir = GetSystemDir();
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    EXPECT_NE(dir.back(), '/');
    bool hasLibc = false;
    for (const auto& entry : fs::directory_iterator(dir))
        hasLibc = hasLibc || entry.path().filename().string().rfind("libc.so", 0) == 0;
    EXPECT_TRUE(hasLibc) << dir;
}

}  // namespace
