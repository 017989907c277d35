// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The class registry has two editors: the launcher's (RegisterClassLibrary and
// UnregisterClassLibrary) and the package's maintainer scripts, which run the package's
// class_registry on the system's registry. Given the same file, both leave the same bytes, link
// and mode, and on a full disk both fail and leave the file as it was.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/core/errors.h"
#include "menu/core/classreg.h"
#include "tests/support/scratch.h"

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

// The registry file, written directly or, for a linked registry, behind a relative link to a file
// of mode 640 elsewhere.
void Place(const fs::path& registry, const std::string& bytes, bool linked)
{
    fs::create_directories(registry.parent_path());
    fs::path file = registry;
    if (linked) {
        file = registry.parent_path().parent_path() / "partage" / "classes.ini";
        fs::create_directories(file.parent_path());
        fs::create_symlink("../partage/classes.ini", registry);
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

// Whether the maintainer script succeeded.
bool RunMaintainerScript(const char* script, const char* argument, const fs::path& registry)
{
    const std::string command = std::string("KORVANE_REGISTRY='") + registry.string() +
                                "' KORVANE_LIBRARY=/opt/korvane/Flash.ocx KORVANE_REGISTRY_TOOL='" KORVANE_REGISTRY_TOOL
                                "' sh '" KORVANE_MAINTAINER_SCRIPTS_DIR "/" +
                                script + "' " + argument + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// The launcher's edit: "" when it was made, otherwise what it raised.
std::string LauncherEdit(const std::function<void()>& edit)
{
    try {
        edit();
        return std::string();
    } catch (const korvane::Exception& e) {
        return e.Message();
    }
}

// What both editors did to one registry each, registering then removing the control.
struct Outcome {
    std::string launcherRegistering, launcherRemoving;  // what the launcher raised
    bool scriptRegistered = false, scriptRemoved = false;
    std::string launcherAfterRegistering, scriptAfterRegistering, launcherAfterRemoving, scriptAfterRemoving;
    std::string lookedUpAfterRegistering, lookedUpAfterRemoving;
};

Outcome EditBoth(const fs::path& launcherRegistry, const fs::path& scriptRegistry)
{
    Outcome o;
    o.launcherRegistering =
        LauncherEdit([] { menu::RegisterClassLibrary(KORVANE_FLASH_CLASS_ID, "/opt/korvane/Flash.ocx"); });
    o.scriptRegistered = RunMaintainerScript("postinst", "configure", scriptRegistry);
    o.launcherAfterRegistering = State(launcherRegistry);
    o.scriptAfterRegistering = State(scriptRegistry);
    o.lookedUpAfterRegistering = menu::LookupClassLibrary(KORVANE_FLASH_CLASS_ID);
    o.launcherRemoving = LauncherEdit([] { menu::UnregisterClassLibrary(KORVANE_FLASH_CLASS_ID); });
    o.scriptRemoved = RunMaintainerScript("prerm", "remove", scriptRegistry);
    o.launcherAfterRemoving = State(launcherRegistry);
    o.scriptAfterRemoving = State(scriptRegistry);
    o.lookedUpAfterRemoving = menu::LookupClassLibrary(KORVANE_FLASH_CLASS_ID);
    return o;
}

// Runs body in a child process that sees a tmpfs of its own, of size bytes, over folder; only
// the child sees it, and it goes with the child. The outcome comes back through a pipe. Returns
// why it could not be mounted ("" when it was; a child that fails after mounting is a failure
// of the test).
std::string InPrivateTmpfs(const fs::path& folder, std::size_t size, const std::function<Outcome()>& body,
                           Outcome& outcome)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::strerror(errno);
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const pid_t child = ::fork();
    if (child < 0)
        return std::strerror(errno);
    if (child == 0) {
        ::close(channel[0]);
        const auto say = [&](const std::string& text) {
            for (std::size_t at = 0; at < text.size();) {
                const ssize_t n = ::write(channel[1], text.data() + at, text.size() - at);
                if (n <= 0)
                    break;
                at += static_cast<std::size_t>(n);
            }
        };
        // Root mounts in a mount namespace of its own; an ordinary user in a user namespace of
        // their own as well, keeping their ids.
        const auto refuse = [&](const char* what) {
            say(std::string("!") + what + ": " + std::strerror(errno));
            ::_exit(0);
        };
        if (uid == 0) {
            if (::unshare(CLONE_NEWNS) != 0)
                refuse("unshare(CLONE_NEWNS)");
        } else {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                refuse("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
            const auto put = [&](const char* file, const std::string& text) {
                std::ofstream out(file);
                out << text;
                out.close();
                if (!out)
                    refuse(file);
            };
            put("/proc/self/setgroups", "deny");
            put("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1");
            put("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            refuse("mount --make-rprivate /");
        const std::string options = "size=" + std::to_string(size) + ",mode=755";
        if (::mount("korvane-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            refuse("mount -t tmpfs");
        const Outcome o = body();
        const std::string fields[] = {o.launcherRegistering, o.launcherRemoving, o.scriptRegistered ? "1" : "0",
                                      o.scriptRemoved ? "1" : "0", o.launcherAfterRegistering, o.scriptAfterRegistering,
                                      o.launcherAfterRemoving, o.scriptAfterRemoving, o.lookedUpAfterRegistering,
                                      o.lookedUpAfterRemoving};
        std::string packed = "=";
        for (const std::string& field : fields)
            packed += std::to_string(field.size()) + ":" + field;
        say(packed);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string packed;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            packed.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (packed.starts_with('!'))
        return packed.substr(1);
    if (!packed.starts_with('=') || !WIFEXITED(status)) {
        // Mounted, then something went wrong: no reason to skip, a fault.
        ADD_FAILURE() << "the editors' child ended before telling what they did (status " << status << ")";
        return std::string();
    }
    std::string* fields[] = {&outcome.launcherRegistering, &outcome.launcherRemoving, nullptr, nullptr,
                             &outcome.launcherAfterRegistering, &outcome.scriptAfterRegistering,
                             &outcome.launcherAfterRemoving, &outcome.scriptAfterRemoving,
                             &outcome.lookedUpAfterRegistering, &outcome.lookedUpAfterRemoving};
    std::size_t at = 1;
    for (int i = 0; i < 10; ++i) {
        const std::size_t colon = packed.find(':', at);
        const std::size_t length = std::stoul(packed.substr(at, colon - at));
        const std::string field = packed.substr(colon + 1, length);
        at = colon + 1 + length;
        if (fields[i])
            *fields[i] = field;
        else
            (i == 2 ? outcome.scriptRegistered : outcome.scriptRemoved) = field == "1";
    }
    return std::string();
}

// Fills the file system that holds folder to the last byte.
void FillUp(const fs::path& folder)
{
    std::ofstream filler(folder / "remplissage", std::ios::binary);
    const std::string block(4096, 'r');
    while (filler.write(block.data(), block.size()))
        filler.flush();
}

std::string Utf16(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii)
        out += std::string{c, '\0'};
    return out;
}

struct Case {
    const char* name;
    std::string before;
    bool linked;
    bool fullDisk;  // both registries on a file system with no byte left
};

TEST(RegistryEditors, LeaveTheSameBytesLinkAndMode)
{
    const std::string flash = std::string(KORVANE_FLASH_CLASS_ID) + "=/ancien/Flash.ocx";
    // As a user's registry was when a full disk cut it: 4 090 bytes, its control's line to
    // change (the new line is longer, and would cross the page), another program's section last.
    const std::string lastSection = "\n[Autre]\ncle=valeur importante\n";
    std::string nearlyAPage =
        "[InprocServer32]\n{AUTRE}=/opt/autre.so\n" + std::string(KORVANE_FLASH_CLASS_ID) + "=/a/Flash.ocx\n";
    while (nearlyAPage.size() + 64 + lastSection.size() < 4090)
        nearlyAPage += "; " + std::string(61, '-') + "\n";
    nearlyAPage += "; " + std::string(4090 - nearlyAPage.size() - lastSection.size() - 3, '-') + "\n" + lastSection;
    const std::vector<Case> cases = {
        {"other sections, classes and comments", "; système\n[Autre]\n" + flash + "\n\n[InprocServer32]\n"
                                                 "{AUTRE}=/opt/autre.so\n; note\n\n[Fin]\ncle=valeur\n", false, false},
        {"the control's line in any case, with blanks, CRLF",
         "[inprocserver32]\r\n {d27cdb6e-ae6d-11cf-96b8-444553540000} = /ancien/Flash.ocx\r\n{AUTRE}=/opt/a.so\r\n",
         false, false},
        {"CRLF without a last line break", "[InprocServer32]\r\n{AUTRE}=/opt/autre.so", false, false},
        {"the line twice, and a second section of the name",
         "[InprocServer32]\n" + flash + "\nx=1\n" + flash + "2\n[InprocServer32]\n" + flash + "3\n", false, false},
        {"no section of the name", "[Autre]\nx=1", false, false},
        {"a section header with blanks and a comment", "  [ InprocServer32 ] ; les classes\n{AUTRE}=/a.so\n", false,
         false},
        {"lines that are not entries", "[InprocServer32]\nsans egal\n=vide\n;" + flash + "\n\n", false, false},
        {"bytes that are no UTF-8", "; \xE9t\xE9\n[InprocServer32]\n{AUTRE}=/opt/\xE9t\xE9.so\n", false, false},
        {"a link to a file of another mode", "[InprocServer32]\n{AUTRE}=/opt/autre.so\n", true, false},
        {"UTF-16 with CRLF",
         Utf16("; syst\xE8me\r\n[InprocServer32]\r\n{AUTRE}=/opt/autre.so\r\n\r\n[Fin]\r\ncle=valeur\r\n"), false,
         false},
        {"UTF-16 without the section, behind a link", Utf16("[Autre]\r\nx=1"), true, false},
        {"a full disk", nearlyAPage, false, true},
        {"a full disk, behind a link", nearlyAPage, true, true},
    };
    ASSERT_EQ(nearlyAPage.size(), 4090u);
    const korvane_test::ScratchDir scratch;
    // An empty system registry: what this machine has registered must not count.
    const ScopedEnv system{"XDG_CONFIG_DIRS", (scratch.path() / "system").string()};
    int n = 0;
    std::string notMounted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = scratch.path() / std::to_string(n++);
        const fs::path launcher = folder / "launcher";
        const fs::path script = folder / "script" / "korvane" / "classes.ini";
        const ScopedEnv user{"XDG_CONFIG_HOME", launcher.string()};
        const fs::path registry = launcher / "korvane" / "classes.ini";
        const auto place = [&] {
            Place(registry, c.before, c.linked);
            Place(script, c.before, c.linked);
        };
        Outcome o;
        if (c.fullDisk) {
            fs::create_directories(folder);
            const std::string refused = InPrivateTmpfs(folder, 64 * 1024, [&] {
                place();
                FillUp(folder);
                return EditBoth(registry, script);
            }, o);
            if (!refused.empty()) {
                notMounted = refused;
                continue;
            }
        } else {
            place();
            o = EditBoth(registry, script);
        }

        const std::string before = (c.linked ? "link, mode 640: " : "mode 644: ") + c.before;
        if (c.fullDisk) {
            // Neither editor could write: both say so, and the file is as it was, byte for byte.
            const std::string told = "Impossible d'écrire le registre des classes " + registry.string() + " : ";
            EXPECT_EQ(o.launcherRegistering.rfind(told, 0), 0u) << o.launcherRegistering;
            EXPECT_NE(o.launcherRegistering.find(std::strerror(ENOSPC)), std::string::npos) << o.launcherRegistering;
            EXPECT_FALSE(o.scriptRegistered);
            EXPECT_EQ(o.launcherAfterRegistering, before);
            EXPECT_EQ(o.scriptAfterRegistering, before);
            EXPECT_NE(o.launcherRemoving, "");
            EXPECT_FALSE(o.scriptRemoved);
            EXPECT_EQ(o.launcherAfterRemoving, before);
            EXPECT_EQ(o.scriptAfterRemoving, before);
            continue;
        }
        EXPECT_EQ(o.launcherRegistering, "");
        EXPECT_TRUE(o.scriptRegistered);
        ASSERT_EQ(o.launcherAfterRegistering, o.scriptAfterRegistering) << "registering";
        EXPECT_EQ(o.lookedUpAfterRegistering, "/opt/korvane/Flash.ocx");
        EXPECT_EQ(o.launcherRemoving, "");
        EXPECT_TRUE(o.scriptRemoved);
        EXPECT_EQ(o.launcherAfterRemoving, o.scriptAfterRemoving) << "removing";
        EXPECT_EQ(o.lookedUpAfterRemoving, "");
    }
    if (!notMounted.empty())
        GTEST_SKIP() << "the other rows ran; the full-disk rows need a small tmpfs of the test's own, which "
                        "cannot be mounted here: "
                     << notMounted;
}

}  // namespace
