#include "registration.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "classreg.h"
#include "fpenv.h"

using namespace menu;
namespace fs = std::filesystem;

namespace {

// Where the fixture libraries are built (set by the build).
const fs::path kFixtures = KORVANE_FIXTURE_DIR;

class Registration : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("korvane-reg-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "lib");
        log_ = dir_ / "calls.log";
        ::setenv("KORVANE_FIXTURE_LOG", log_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        SetCursorHooks({[this] { ++waits_; }, [this] { ++restores_; }});
        start_dir_ = fs::current_path();
        fs::current_path(dir_);
        SetErrorMode(0x0004);
        korvane::SetRoundMode(korvane::TRoundingMode::rmUp);
        cw_ = korvane::Get8087CW();
    }
    void TearDown() override
    {
        korvane::SetRoundMode(korvane::TRoundingMode::rmNearest);
        SetCursorHooks({});
        fs::current_path(start_dir_);
        fs::remove_all(dir_);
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
        EXPECT_EQ(korvane::GetRoundMode(), korvane::TRoundingMode::rmUp);
        EXPECT_EQ(std::fegetround(), FE_UPWARD);
    }

    fs::path dir_, log_, start_dir_;
    int waits_ = 0, restores_ = 0;
    std::uint16_t cw_ = 0;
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
    const std::string no_entry = Place("libkorvane_fixture_noentry.so", "Flash.ocx");
    std::ofstream(dir_ / "lib" / "notalibrary.ocx") << "not a library";
    const std::string cases[] = {
        (dir_ / "lib" / "missing.ocx").string(),
        (dir_ / "lib" / "notalibrary.ocx").string(),
        no_entry,
        "libkorvane-no-such-library.so",  // no folder: searched for on the library path
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(CallLibraryEntry(file, "DllRegisterServer", true));
        ExpectStateRestored();
    }
    EXPECT_EQ(Log(), "");
}

TEST_F(Registration, AnErrorOfTheEntryPassesOnAfterTheStateIsRestored)
{
    const std::string library = Place("libkorvane_fixture_throws.so", "Flash.ocx");
    EXPECT_THROW(CallLibraryEntry(library, "DllRegisterServer", true), std::runtime_error);
    EXPECT_EQ(Log(), "register " + (dir_ / "lib").string() + " 0x027F\n");
    ExpectStateRestored();
}

TEST_F(Registration, SystemDirIsTheFolderOfTheCLibrary)
{
    const std::string dir = GetSystemDir();
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    EXPECT_NE(dir.back(), '/');
    bool has_libc = false;
    for (const auto& entry : fs::directory_iterator(dir))
        has_libc = has_libc || entry.path().filename().string().rfind("libc.so", 0) == 0;
    EXPECT_TRUE(has_libc) << dir;
}

TEST_F(Registration, ClassRegistryKeepsOtherEntries)
{
    EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), "");
    EXPECT_TRUE(RegisterClassLibrary("{OTHER}", "/opt/other.so"));
    EXPECT_TRUE(RegisterClassLibrary(kShockwaveFlashClassId, "/opt/a/Flash.ocx"));
    EXPECT_TRUE(RegisterClassLibrary(kShockwaveFlashClassId, "/opt/b/Flash.ocx"));
    EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), "/opt/b/Flash.ocx");
    EXPECT_EQ(LookupClassLibrary("{d27cdb6e-ae6d-11cf-96b8-444553540000}"), "/opt/b/Flash.ocx");
    EXPECT_TRUE(UnregisterClassLibrary(kShockwaveFlashClassId));
    EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), "");
    EXPECT_EQ(LookupClassLibrary("{OTHER}"), "/opt/other.so");
    EXPECT_EQ(ClassRegistryFile(), (dir_ / "config" / "korvane" / "classes.ini").string());
}

}  // namespace
