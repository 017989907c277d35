// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/core/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/scratch.h"

using korvane::FileBesideProgram;

// The launcher's settings and movie and the calculators' language file are found by one rule:
// the program's path with the extension of its name replaced.
TEST(FileBesideProgram, ReplacesTheExtensionOfTheProgramsName)
{
    struct Case {
        const char *program, *beside;
    };
    const Case cases[] = {
        {"/opt/k/x.menu", "/opt/k/x.lng"},
        {"/opt/k.v2/menu", "/opt/k.v2/menu.lng"},  // a dot in a folder's name is no extension
        {"/opt/k/.menu", "/opt/k/.menu.lng"},  // nor is the dot of a hidden name
        {"/opt/k/.x.menu", "/opt/k/.x.lng"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileBesideProgram(c.program, ".lng").string(), c.beside) << c.program;
}

namespace {

namespace fs = std::filesystem;
using korvane::TFileReplacement;
using korvane::TReplaceStep;

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Put(const fs::path& file, const std::string& bytes, fs::perms mode)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    fs::permissions(file, mode);
}

struct stat Stat(const fs::path& file)
{
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st;
}

// The names in a folder: a replacement leaves no file of its own behind.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file of another owner than whoever runs the test, where the test may make one: the old file's
// owner must come back on the new one.
bool GiveToAnotherOwner(const fs::path& file)
{
    return ::geteuid() == 0 && ::chown(file.c_str(), 4242, 4343) == 0;
}

}  // namespace

// The file a path leads to is the one replaced: every link on the way stays as it was, relative
// links are read from their own folder, and a link that leads nowhere yet leads to the new file.
TEST(FileReplacement, ReplacesTheFileAtTheEndOfItsLinks)
{
    const korvane_test::ScratchDir scratch;
    const fs::path registry = scratch / "config" / "classes.ini";
    const fs::path shared = scratch / "partage" / "classes.ini";
    struct Case {
        const char* name;
        std::vector<std::pair<fs::path, fs::path>> links;  // each link and what it says, in order
        bool fileThere;                                    // whether the file at the end exists
    };
    const Case cases[] = {
        {"no link", {}, true},
        {"an absolute link", {{registry, shared}}, true},
        {"a relative link", {{registry, "../partage/classes.ini"}}, true},
        {"a chain of links, relative then absolute",
         {{registry, "../lien/classes.ini"}, {scratch / "lien" / "classes.ini", shared}}, true},
        {"a link that leads nowhere yet", {{registry, "../partage/classes.ini"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch / "config");
        fs::remove_all(scratch / "lien");
        fs::remove_all(scratch / "partage");
        fs::create_directories(scratch / "config");
        fs::create_directories(scratch / "partage");
        for (const auto& [link, target] : c.links) {
            fs::create_directories(link.parent_path());
            fs::create_symlink(target, link);
        }
        const fs::path end = c.links.empty() ? registry : shared;
        if (c.fileThere)
            Put(end, "ancien", fs::perms(0640));
        // A reader that opened the old file before the change reads it whole after it.
        std::ifstream reader(end, std::ios::binary);

        TFileReplacement replacement(registry);
        ASSERT_EQ(replacement.Error(), 0);
        EXPECT_EQ(fs::weakly_canonical(replacement.File()), fs::weakly_canonical(end));
        EXPECT_EQ(replacement.Read().bytes, c.fileThere ? "ancien" : "");
        ASSERT_EQ(replacement.Replace("nouveau", 0644), 0);

        for (const auto& [link, target] : c.links)
            EXPECT_EQ(fs::read_symlink(link), target) << link;
        EXPECT_FALSE(fs::is_symlink(end));
        EXPECT_EQ(Bytes(registry), "nouveau");
        EXPECT_EQ(Stat(end).st_mode & 07777, c.fileThere ? 0640u : 0644u);
        EXPECT_EQ(Names(end.parent_path()), std::vector<std::string>{"classes.ini"});
        if (c.fileThere) {
            std::stringstream old;
            old << reader.rdbuf();
            EXPECT_EQ(old.str(), "ancien");
        }
    }

    // Links that lead round in a circle lead to no file.
    fs::remove_all(scratch / "config");
    fs::create_directories(scratch / "config");
    fs::create_symlink("b", scratch / "config" / "a");
    fs::create_symlink("a", scratch / "config" / "b");
    EXPECT_EQ(TFileReplacement(scratch / "config" / "a").Error(), ELOOP);
}

TEST(FileReplacement, KeepsTheModeAndOwnerOfTheFileItReplaces)
{
    const korvane_test::ScratchDir scratch;
    const fs::path file = scratch / "classes.ini";
    // Set-id bits and all: the mode is the file's, not what a new file would get.
    Put(file, "ancien", fs::perms(02604));
    // Where the test may not give the file away (as an ordinary user), the owner is its own.
    GiveToAnotherOwner(file);
    const struct stat before = Stat(file);
    TFileReplacement replacement(file);
    ASSERT_EQ(replacement.Replace("nouveau", 0600), 0);
    const struct stat after = Stat(file);
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was written in place";
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(Bytes(file), "nouveau");
}

// Whichever step fails, the old file is there whole, byte for byte, with its mode and owner, the
// caller learns the system's error, and nothing of the new file is left.
TEST(FileReplacement, AFailureAtAnyStepLeavesTheFileAsItWas)
{
    const korvane_test::ScratchDir scratch;
    const fs::path file = scratch / "config" / "classes.ini";
    struct Case {
        const char* name;
        TReplaceStep step;
        int error;
    };
    const Case cases[] = {
        {"the new file cannot be made", TReplaceStep::rsCreate, EMFILE},
        {"the disk fills up while writing", TReplaceStep::rsWrite, ENOSPC},
        {"the owner cannot be given", TReplaceStep::rsOwner, EPERM},
        {"the mode cannot be set", TReplaceStep::rsMode, EPERM},
        {"flushing to the disk fails", TReplaceStep::rsFlush, EIO},
        {"the rename fails", TReplaceStep::rsRename, EXDEV},
    };
    const std::string old = "[InprocServer32]\r\n{AUTRE}=/opt/autre.so\r\n" + std::string(5000, 'x');
    Put(file, old, fs::perms(0640));
    const bool otherOwner = GiveToAnotherOwner(file);
    const struct stat before = Stat(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.step == TReplaceStep::rsOwner && !otherOwner)
            continue;  // a file of one's own needs no owner given
        korvane::FailReplaceStep(c.step, c.error);
        TFileReplacement replacement(file);
        EXPECT_EQ(replacement.Replace(std::string(9000, 'n'), 0600), c.error);
        korvane::FailReplaceStep(c.step, 0);
        const struct stat after = Stat(file);
        EXPECT_EQ(Bytes(file), old);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"classes.ini"});
    }
    // Made to fail once, the next replacement goes through.
    TFileReplacement replacement(file);
    EXPECT_EQ(replacement.Replace("nouveau", 0600), 0);
    EXPECT_EQ(Bytes(file), "nouveau");
}

// A file its owner made read-only is not replaced, though the folder would let a new file in.
TEST(FileReplacement, AReadOnlyFileIsNotReplaced)
{
    const korvane_test::ScratchDir scratch;
    const fs::path file = scratch / "classes.ini";
    Put(file, "ancien", fs::perms(0444));
    // Root may write any file: the check runs as an ordinary user where the test is root.
    fs::permissions(scratch.path(), fs::perms(0777));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::chown(file.c_str(), 65534, 65534) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        TFileReplacement replacement(file);
        ::_exit(replacement.Replace("nouveau", 0600));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EACCES);
    EXPECT_EQ(Bytes(file), "ancien");
}

// Two editors of one file take turns. One that waited while the other pointed the link
// elsewhere takes the lock again where the file now is, and reads and replaces that file.
TEST(FileReplacement, AnEditorThatWaitedFollowsTheLinkAsItIsNow)
{
    const korvane_test::ScratchDir scratch;
    const fs::path registry = scratch / "config" / "classes.ini";
    Put(scratch / "un" / "classes.ini", "un", fs::perms(0644));
    Put(scratch / "deux" / "classes.ini", "deux", fs::perms(0644));
    fs::create_directories(registry.parent_path());
    fs::create_symlink("../un/classes.ini", registry);

    std::optional<TFileReplacement> first(std::in_place, registry);
    ASSERT_EQ(first->Error(), 0);
    std::string secondRead;
    std::thread second([&] {
        TFileReplacement replacement(registry);
        secondRead = replacement.Read().bytes;
        replacement.Replace(secondRead + "+second", 0644);
    });
    // Once the second waits for the lock on the first file's folder (the kernel lists it as
    // blocked), the first changes its file and moves the link.
    const std::string folder = ":" + std::to_string(Stat(scratch / "un").st_ino) + " ";
    for (bool blocked = false; !blocked; std::this_thread::yield()) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            blocked = blocked || (line.find("-> FLOCK") != std::string::npos && line.find(folder) != std::string::npos);
    }
    ASSERT_EQ(first->Replace("un+first", 0644), 0);
    fs::remove(registry);
    fs::create_symlink("../deux/classes.ini", registry);
    first.reset();
    second.join();
    EXPECT_EQ(secondRead, "deux");
    EXPECT_EQ(Bytes(scratch / "un" / "classes.ini"), "un+first");
    EXPECT_EQ(Bytes(scratch / "deux" / "classes.ini"), "deux+second");
}
