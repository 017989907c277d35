// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The class registry has two editors: the launcher's (RegisterClassLibrary and
// UnregisterClassLibrary) and the package's maintainer scripts, which must stand on their own when
// the package's files are gone. Given the same file, both leave the same bytes, link and mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "menu/core/classreg.h"

namespace fs = std::filesystem;

namespace {

using korvane_test::ScopedEnv;

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The registry file, written directly or, for a linked registry, behind a link to a file of
// mode 640 elsewhere.
void Place(const fs::path& registry, const std::string& bytes, bool linked)
{
    fs::create_directories(registry.parent_path());
    fs::path file = registry;
    if (linked) {
        file = registry.parent_path().parent_path() / "partage" / "classes.ini";
        fs::create_directories(file.parent_path());
        fs::create_symlink(file, registry);
    }
    std::ofstream(file, std::ios::binary) << bytes;
    fs::permissions(file, linked ? fs::perms(0640) : fs::perms(0644));
}

// What is left of the registry: its bytes, whether it is a link, and the mode of the file.
std::string State(const fs::path& registry)
{
    if (!fs::exists(fs::symlink_status(registry)))
        return "(no file)";
    std::ostringstream state;
    state << (fs::is_symlink(registry) ? "link, " : "") << "mode " << std::oct
          << static_cast<int>(fs::status(registry).permissions() & fs::perms::mask) << ": " << Read(registry);
    return state.str();
}

void RunMaintainerScript(const char* script, const char* argument, const fs::path& registry)
{
    const std::string command = std::string("KORVANE_REGISTRY='") + registry.string() +
                                "' KORVANE_LIBRARY=/opt/korvane/Flash.ocx sh '" KORVANE_MAINTAINER_SCRIPTS_DIR "/" +
                                script + "' " + argument;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

struct Case {
    const char* name;
    std::string before;
    bool linked;
};

TEST(RegistryEditors, LeaveTheSameBytesLinkAndMode)
{
    const std::string flash = std::string(KORVANE_FLASH_CLASS_ID) + "=/ancien/Flash.ocx";
    const std::vector<Case> cases = {
        {"other sections, classes and comments", "; système\n[Autre]\n" + flash + "\n\n[InprocServer32]\n"
                                                 "{AUTRE}=/opt/autre.so\n; note\n\n[Fin]\ncle=valeur\n", false},
        {"the control's line in any case, with blanks, CRLF",
         "[inprocserver32]\r\n {d27cdb6e-ae6d-11cf-96b8-444553540000} = /ancien/Flash.ocx\r\n{AUTRE}=/opt/a.so\r\n",
         false},
        {"CRLF without a last line break", "[InprocServer32]\r\n{AUTRE}=/opt/autre.so", false},
        {"the line twice, and a second section of the name",
         "[InprocServer32]\n" + flash + "\nx=1\n" + flash + "2\n[InprocServer32]\n" + flash + "3\n", false},
        {"no section of the name", "[Autre]\nx=1", false},
        {"a section header with blanks and a comment", "  [ InprocServer32 ] ; les classes\n{AUTRE}=/a.so\n", false},
        {"lines that are not entries", "[InprocServer32]\nsans egal\n=vide\n;" + flash + "\n\n", false},
        {"bytes that are no UTF-8", "; \xE9t\xE9\n[InprocServer32]\n{AUTRE}=/opt/\xE9t\xE9.so\n", false},
        {"a link to a file of another mode", "[InprocServer32]\n{AUTRE}=/opt/autre.so\n", true},
    };
    const korvane_test::ScratchDir scratch;
    // An empty system registry: what this machine has registered must not count.
    const ScopedEnv system{"XDG_CONFIG_DIRS", (scratch.path() / "system").string()};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path launcher = scratch.path() / std::to_string(n) / "launcher";
        const fs::path script = scratch.path() / std::to_string(n++) / "script" / "korvane" / "classes.ini";
        const ScopedEnv user{"XDG_CONFIG_HOME", launcher.string()};
        const fs::path registry = launcher / "korvane" / "classes.ini";
        Place(registry, c.before, c.linked);
        Place(script, c.before, c.linked);

        menu::RegisterClassLibrary(KORVANE_FLASH_CLASS_ID, "/opt/korvane/Flash.ocx");
        RunMaintainerScript("postinst", "configure", script);
        ASSERT_EQ(State(registry), State(script)) << "registering";
        EXPECT_EQ(menu::LookupClassLibrary(KORVANE_FLASH_CLASS_ID), "/opt/korvane/Flash.ocx");

        menu::UnregisterClassLibrary(KORVANE_FLASH_CLASS_ID);
        RunMaintainerScript("postrm", "remove", script);
        EXPECT_EQ(State(registry), State(script)) << "removing";
        EXPECT_EQ(menu::LookupClassLibrary(KORVANE_FLASH_CLASS_ID), "");
    }
}

}  // namespace
