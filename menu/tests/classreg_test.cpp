#include "classreg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "errors.h"
#include "profile.h"

using namespace menu;
namespace fs = std::filesystem;

namespace {

// Sets or removes an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class ClassRegistry : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Read() const
    {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& bytes)
    {
        fs::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << bytes;
    }

    const fs::path dir_ = fs::temp_directory_path() / ("korvane-classes-" + std::to_string(::getpid()));
    // Folders that do not exist yet: registering creates them all.
    ScopedEnv xdg_{"XDG_CONFIG_HOME", (dir_ / "a" / "b").string()};
    const fs::path file_ = dir_ / "a" / "b" / "korvane" / "classes.ini";
};

TEST_F(ClassRegistry, RegisteringKeepsEveryOtherLineAsWritten)
{
    // Names as the reader matches them: any case, blanks around; a later duplicate is never read.
    Write("; registre de l'utilisateur\r\n"
          "[Autres]\r\n"
          "{D27CDB6E-AE6D-11CF-96B8-444553540000}=/pas/cette/section.so\r\n"
          "[ inprocserver32 ]\r\n"
          "; le lecteur Flash\r\n"
          "  {d27cdb6e-ae6d-11cf-96b8-444553540000}  =  /ancien/Flash.ocx  \r\n"
          "{AUTRE} = /opt/autre.so\r\n"
          "{D27CDB6E-AE6D-11CF-96B8-444553540000}=/doublon/Flash.ocx\r\n"
          "\r\n"
          "[Fin]\r\n"
          "clé=valeur\r\n");
    const std::string kept_before = "; registre de l'utilisateur\r\n"
                                    "[Autres]\r\n"
                                    "{D27CDB6E-AE6D-11CF-96B8-444553540000}=/pas/cette/section.so\r\n"
                                    "[ inprocserver32 ]\r\n"
                                    "; le lecteur Flash\r\n";
    const std::string kept_after = "{AUTRE} = /opt/autre.so\r\n"
                                   "\r\n"
                                   "[Fin]\r\n"
                                   "clé=valeur\r\n";

    RegisterClassLibrary(kShockwaveFlashClassId, "/nouveau/Flash.ocx");
    EXPECT_EQ(Read(), kept_before + "{D27CDB6E-AE6D-11CF-96B8-444553540000}=/nouveau/Flash.ocx\r\n" + kept_after);
    EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), "/nouveau/Flash.ocx");
    EXPECT_EQ(LookupClassLibrary("{autre}"), "/opt/autre.so");

    UnregisterClassLibrary(kShockwaveFlashClassId);
    EXPECT_EQ(Read(), kept_before + kept_after);
    EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), "");
    EXPECT_EQ(GetPrivateProfileString("Fin", "clé", "", file_.string()), "valeur");
}

TEST_F(ClassRegistry, AClassIsAddedAtTheEndOfItsSectionOrInANewOne)
{
    RegisterClassLibrary("{AUTRE}", "/opt/autre.so");
    EXPECT_EQ(Read(), "[InprocServer32]\n{AUTRE}=/opt/autre.so\n");
    RegisterClassLibrary(kShockwaveFlashClassId, "/opt/Flash.ocx");
    EXPECT_EQ(Read(), "[InprocServer32]\n{AUTRE}=/opt/autre.so\n{D27CDB6E-AE6D-11CF-96B8-444553540000}=/opt/Flash.ocx\n");

    Write("; rien d'autre\n[Autres]\nclé=valeur\n\n");
    RegisterClassLibrary(kShockwaveFlashClassId, "/opt/Flash.ocx");
    EXPECT_EQ(Read(), "; rien d'autre\n[Autres]\nclé=valeur\n\n[InprocServer32]\n"
                      "{D27CDB6E-AE6D-11CF-96B8-444553540000}=/opt/Flash.ocx\n");
}

TEST_F(ClassRegistry, EveryPathReadsBackAsWritten)
{
    const char* paths[] = {
        "/opt/un dossier/Flash.ocx", " /blanc devant", "/blanc derrière ", "\"/entre guillemets\"",
        "'/entre apostrophes'",      "/avec=égal",     "/point;virgule",  "/accents/éàç/Flash.ocx",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        RegisterClassLibrary(kShockwaveFlashClassId, path);
        EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), path);
    }
}

TEST_F(ClassRegistry, WhatCannotBeRecordedIsRefusedAndTheFileKept)
{
    RegisterClassLibrary(kShockwaveFlashClassId, "/opt/Flash.ocx");
    const std::string before = Read();
    for (const std::string& path : {std::string("/deux\nlignes"), "/" + std::string(2047, 'x')}) {
        EXPECT_THROW(RegisterClassLibrary(kShockwaveFlashClassId, path), korvane::Exception);
        EXPECT_EQ(Read(), before);
    }
    // A folder where the file should be: nothing is read, and writing says so.
    fs::remove(file_);
    fs::create_directories(file_);
    EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), "");
    EXPECT_THROW(RegisterClassLibrary(kShockwaveFlashClassId, "/opt/Flash.ocx"), korvane::Exception);
}

TEST(ClassRegistryFile, FollowsTheXdgRules)
{
    struct Case {
        const char* name;
        std::optional<std::string> xdg, home;
        const char* expected;  // nullptr: no configuration folder
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME", "/xdg", "/home/u", "/xdg/korvane/classes.ini"},
        {"HOME when XDG_CONFIG_HOME is unset", std::nullopt, "/home/u", "/home/u/.config/korvane/classes.ini"},
        {"HOME when XDG_CONFIG_HOME is empty", "", "/home/u", "/home/u/.config/korvane/classes.ini"},
        {"HOME when XDG_CONFIG_HOME is relative", "xdg", "/home/u", "/home/u/.config/korvane/classes.ini"},
        {"neither", std::nullopt, std::nullopt, nullptr},
        {"a relative HOME", std::nullopt, "home", nullptr},
        {"an empty HOME", "", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        if (c.expected) {
            EXPECT_EQ(ClassRegistryFile(), c.expected);
            continue;
        }
        // Said plainly, rather than writing to "/.config".
        try {
            ClassRegistryFile();
            ADD_FAILURE() << "no error";
        } catch (const korvane::Exception& e) {
            EXPECT_EQ(e.Message(),
                      "Dossier de configuration introuvable : ni XDG_CONFIG_HOME ni HOME ne désignent un dossier");
        }
        EXPECT_THROW(RegisterClassLibrary(kShockwaveFlashClassId, "/opt/Flash.ocx"), korvane::Exception);
    }
}

}  // namespace
