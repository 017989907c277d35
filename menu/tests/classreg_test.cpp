// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/classreg.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "common/core/errors.h"
#include "common/core/files.h"
#include "menu/core/profile.h"
#include "tests/support/scratch.h"

using namespace menu;
namespace fs = std::filesystem;

namespace {

using korvane_test::ScopedEnv;

class ClassRegistry : public ::testing::Test {
protected:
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

    const korvane_test::ScratchDir scratch_;
    const fs::path dir_ = scratch_.path();
    // Folders that do not exist yet: registering creates them all.
    ScopedEnv xdg_{"XDG_CONFIG_HOME", (dir_ / "a" / "b").string()};
    // An empty system registry: what this machine has registered must not count.
    ScopedEnv system_{"XDG_CONFIG_DIRS", (dir_ / "system").string()};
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
    const std::string keptBefore = "; registre de l'utilisateur\r\n"
                                    "[Autres]\r\n"
                                    "{D27CDB6E-AE6D-11CF-96B8-444553540000}=/pas/cette/section.so\r\n"
                                    "[ inprocserver32 ]\r\n"
                                    "; le lecteur Flash\r\n";
    const std::string keptAfter = "{AUTRE} = /opt/autre.so\r\n"
                                   "\r\n"
                                   "[Fin]\r\n"
                                   "clé=valeur\r\n";

    RegisterClassLibrary(kShockwaveFlashClassId, "/nouveau/Flash.ocx");
    EXPECT_EQ(Read(), keptBefore + "{D27CDB6E-AE6D-11CF-96B8-444553540000}=/nouveau/Flash.ocx\r\n" + keptAfter);
    EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), "/nouveau/Flash.ocx");
    EXPECT_EQ(LookupClassLibrary("{autre}"), "/opt/autre.so");

    UnregisterClassLibrary(kShockwaveFlashClassId);
    EXPECT_EQ(Read(), keptBefore + keptAfter);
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

// The file behind a link is the one changed: the link stays a link, the file keeps its mode, and
// only the class's own line changes, byte for byte, whatever the encoding of the others.
TEST_F(ClassRegistry, TheFileBehindItsLinkKeepsItsModeAndOtherBytes)
{
    const fs::path target = dir_ / "partage" / "classes.ini";
    fs::create_directories(target.parent_path());
    fs::create_directories(file_.parent_path());
    // A Windows-1252 line (not UTF-8), a line without its line end at the very end.
    const std::string before = "; caf\xE9 cr\xE8me\n[InprocServer32]\n{AUTRE}=/opt/\xE9t\xE9.so\n";
    const std::string after = "\n[Fin]\ncl\xE9=valeur";
    std::ofstream(target, std::ios::binary) << before << kShockwaveFlashClassId << "=/ancien/Flash.ocx" << after;
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, file_);

    RegisterClassLibrary(kShockwaveFlashClassId, "/nouveau/Flash.ocx");
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Read(), before + kShockwaveFlashClassId + "=/nouveau/Flash.ocx" + after);
    EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), "/nouveau/Flash.ocx");

    UnregisterClassLibrary(kShockwaveFlashClassId);
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(Read(), before + after.substr(1));

    // Such a file is read as Windows-1252: a path that would not read back as written is refused.
    EXPECT_THROW(RegisterClassLibrary(kShockwaveFlashClassId, "/accents/\xC3\xA9/Flash.ocx"), korvane::Exception);
    EXPECT_EQ(Read(), before + after.substr(1));
}

TEST_F(ClassRegistry, AUtf16FileStaysUtf16)
{
    // "Unicode" as Windows editors save it: little-endian with its byte order mark, CRLF.
    const auto utf16 = [](const std::string& ascii) {
        std::string out;
        for (char c : ascii)
            out += std::string{c, '\0'};
        return out;
    };
    const std::string head = "\xFF\xFE" + utf16("[InprocServer32]\r\n{AUTRE}=/opt/autre.so\r\n");
    // A stray odd byte at the end is no character, but it is the user's: it stays.
    for (const std::string tail : {"", "\x41"}) {
        Write(head + tail);
        RegisterClassLibrary(kShockwaveFlashClassId, "/opt/Flash.ocx");
        EXPECT_EQ(Read(), head + utf16(std::string(kShockwaveFlashClassId) + "=/opt/Flash.ocx\r\n") + tail);
        EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), "/opt/Flash.ocx");
    }
}

// A change that cannot be made is told as any failure to write the registry, and the file is left
// as it was, whichever step failed and whether the class was being added or removed.
TEST_F(ClassRegistry, AFailedChangeIsToldAndLeavesTheFileAsItWas)
{
    const std::string before = "[InprocServer32]\r\n" + std::string(kShockwaveFlashClassId) + "=/ancien/Flash.ocx\r\n";
    struct Case {
        const char* name;
        korvane::TReplaceStep step;
        int error;
        bool registering;
    };
    const Case cases[] = {
        {"registering on a full disk", korvane::TReplaceStep::rsWrite, ENOSPC, true},
        {"registering, the rename refused", korvane::TReplaceStep::rsRename, EIO, true},
        {"removing, the flush refused", korvane::TReplaceStep::rsFlush, EIO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(before);
        korvane::FailReplaceStep(c.step, c.error);
        try {
            if (c.registering)
                RegisterClassLibrary(kShockwaveFlashClassId, "/nouveau/Flash.ocx");
            else
                UnregisterClassLibrary(kShockwaveFlashClassId);
            ADD_FAILURE() << "no error";
        } catch (const korvane::Exception& e) {
            EXPECT_EQ(e.Message(), "Impossible d'écrire le registre des classes " + file_.string() + " : " +
                                       std::strerror(c.error));
        }
        korvane::FailReplaceStep(c.step, 0);
        EXPECT_EQ(Read(), before);
        EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), "/ancien/Flash.ocx");
    }
}

// The package's removal takes the registry it made with it, when nothing else is left in it; what
// anyone else put there or a link they chose stays. A registry made for the system is read by all.
TEST_F(ClassRegistry, ThePackagesRegistryGoesWhenNothingElseIsLeft)
{
    const fs::path system = dir_ / "etc" / "xdg" / "korvane" / "classes.ini";
    const std::string entry = std::string(kShockwaveFlashClassId) + "=/usr/Flash.ocx";
    struct Case {
        const char* name;
        std::string before;
        bool linked;
        const char* after;  // nullptr: the file is gone
    };
    std::string utf16Header = "\xFF\xFE";
    for (char c : std::string("[InprocServer32]\r\n"))
        utf16Header += std::string{c, '\0'};
    const Case cases[] = {
        {"made by the package", "", false, nullptr},
        {"the header and blank lines", "\n[inprocserver32]\r\n" + entry + "\r\n \r\n", false, nullptr},
        {"in UTF-16", utf16Header, false, nullptr},
        {"a comment", "; de l'administrateur\n[InprocServer32]\n" + entry + "\n", false,
         "; de l'administrateur\n[InprocServer32]\n"},
        {"another class", "[InprocServer32]\n{AUTRE}=/a.so\n" + entry + "\n", false, "[InprocServer32]\n{AUTRE}=/a.so\n"},
        {"behind a link", "[InprocServer32]\n" + entry + "\n", true, "[InprocServer32]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "etc");
        if (!c.before.empty() || c.linked) {
            const fs::path file = c.linked ? dir_ / "etc" / "partage.ini" : system;
            fs::create_directories(system.parent_path());
            std::ofstream(file, std::ios::binary) << c.before;
            if (c.linked)
                fs::create_symlink(file, system);
        }
        RegisterClassLibraryIn(system.string(), kShockwaveFlashClassId, "/usr/Flash.ocx", TRegistryAccess::raEveryone);
        if (c.before.empty()) {
            EXPECT_EQ(fs::status(system).permissions(), fs::perms(0644));
            EXPECT_EQ(fs::status(system.parent_path()).permissions(), fs::perms(0755));
            EXPECT_EQ(fs::status(system.parent_path().parent_path()).permissions(), fs::perms(0755));
        }
        UnregisterClassLibraryIn(system.string(), kShockwaveFlashClassId, TBareRegistry::brRemove);
        EXPECT_EQ(fs::exists(fs::symlink_status(system)), c.after != nullptr);
        if (c.after) {
            std::ifstream in(system, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            EXPECT_EQ(s.str(), c.after);
            EXPECT_EQ(fs::is_symlink(system), c.linked);
        }
    }
}

// Launchers that register at the same time take turns: no one's change is lost.
TEST_F(ClassRegistry, RegistrationsAtTheSameTimeAreAllKept)
{
    Write("[InprocServer32]\n");
    constexpr int kWriters = 4, kRounds = 25;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([w] {
            for (int r = 0; r < kRounds; ++r)
                RegisterClassLibrary("{CLASSE-" + std::to_string(w) + "-" + std::to_string(r) + "}", "/opt/x.so");
        });
    }
    for (std::thread& t : writers)
        t.join();
    for (int w = 0; w < kWriters; ++w) {
        for (int r = 0; r < kRounds; ++r) {
            const std::string id = "{CLASSE-" + std::to_string(w) + "-" + std::to_string(r) + "}";
            EXPECT_EQ(GetPrivateProfileString("InprocServer32", id, "", file_.string()), "/opt/x.so") << id;
        }
    }
}

// The user's registry before the system folders', and a user's entry whose library is gone
// falling back to the system's.
TEST(ClassRegistryLookup, UserFirstThenSystemFoldersInOrder)
{
    const korvane_test::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    const auto library = [&](const std::string& name) {
        std::ofstream(dir / name) << "x";
        return (dir / name).string();
    };
    const std::string userLib = library("user.ocx"), firstLib = library("first.ocx"),
                      secondLib = library("second.ocx");
    const std::string gone = (dir / "gone.ocx").string();
    const auto registry = [&](const std::string& folder, const std::optional<std::string>& path) {
        const fs::path file = dir / folder / "korvane" / "classes.ini";
        fs::remove(file);
        if (!path)
            return;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "[InprocServer32]\n" << kShockwaveFlashClassId << "=" << *path << "\n";
    };
    ScopedEnv home("HOME", dir.string());
    ScopedEnv xdg("XDG_CONFIG_HOME", (dir / "user").string());
    // A relative folder is ignored, as the XDG rules say.
    ScopedEnv dirs("XDG_CONFIG_DIRS", "relative:" + (dir / "first").string() + ":" + (dir / "second").string() + "/");

    struct Case {
        const char* name;
        std::optional<std::string> user, first, second;
        std::string expected;
    };
    const Case cases[] = {
        {"the user's entry wins", userLib, firstLib, secondLib, userLib},
        {"the system's when the user has none", std::nullopt, firstLib, secondLib, firstLib},
        {"system folders in their order", std::nullopt, std::nullopt, secondLib, secondLib},
        {"a stale user entry falls back", gone, firstLib, std::nullopt, firstLib},
        {"a stale system entry falls back too", gone, gone, secondLib, secondLib},
        // Given back so that loading fails and the launcher repairs the registration.
        {"only stale entries: the first", gone, std::nullopt, gone + "2", gone},
        {"none anywhere", std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registry("user", c.user);
        registry("first", c.first);
        registry("second", c.second);
        EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), c.expected);
    }

    // Registering writes the user's file only, and the user's entry then wins.
    registry("first", firstLib);
    RegisterClassLibrary(kShockwaveFlashClassId, userLib);
    EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), userLib);
    UnregisterClassLibrary(kShockwaveFlashClassId);
    EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), firstLib);
    {
        std::ifstream in(dir / "first" / "korvane" / "classes.ini");
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), "[InprocServer32]\n" + std::string(kShockwaveFlashClassId) + "=" + firstLib + "\n");
    }

    // Without a user folder the system registry still answers.
    {
        ScopedEnv noXdg("XDG_CONFIG_HOME", std::nullopt);
        ScopedEnv noHome("HOME", std::nullopt);
        EXPECT_EQ(LookupClassLibrary(kShockwaveFlashClassId), firstLib);
    }
    {
        ScopedEnv none("XDG_CONFIG_DIRS", std::nullopt);
        EXPECT_EQ(ClassRegistryFiles().at(1), "/etc/xdg/korvane/classes.ini");
    }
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
