// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The files a program reads beside itself: where they are, and reading one whole. And the one way
// a file of the user's or the system's is changed: replaced whole, under a lock.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace korvane {

// The file beside the program that bears its name: the program's path with the extension of its
// name replaced by extension (which starts with "."), or extension appended when the name has
// none. "/opt/k/menu.exe" and "/opt/k/menu" both give "/opt/k/menu.ini"; a dot in a folder's
// name is no extension ("/opt/k.v2/menu" gives "/opt/k.v2/menu.ini"), nor is the dot that starts a
// hidden name (".menu" gives ".menu.ini").
std::filesystem::path FileBesideProgram(std::filesystem::path program, std::string_view extension);

// Why a file could not be read.
enum class TFileProblem {
    fpNone,
    fpMissing,       // no such file (or a part of its path is no folder)
    fpFolder,        // the path names a folder
    fpNotPlainFile,  // a pipe, a device, a socket
    fpUnreadable,    // it could not be opened or read: error says why
    fpTooLarge,      // it holds more bytes than the limit
};

struct TFileContents {
    TFileProblem problem = TFileProblem::fpNone;
    int error = 0;      // the system's error number, for fpUnreadable
    std::string bytes;  // the whole file when problem is fpNone, otherwise empty
};

// The bytes of a plain file of at most limit bytes. It is opened once and checked on what was
// opened, so that a file replaced between a check and the reading cannot slip through; a pipe is
// refused at once rather than waited on. Never raises for a file that cannot be read.
TFileContents ReadWholeFile(const std::filesystem::path& file,
                            std::size_t limit = std::numeric_limits<std::size_t>::max());

// The file a path leads to: the path itself when it is no symbolic link, otherwise the end of its
// chain of links, each relative link read from its own folder. The end may not exist yet (a
// dangling link). error is set, and file empty, when the chain cannot be followed (ELOOP past 40
// links, or the error of reading a link).
struct TLinkEnd {
    std::filesystem::path file;
    int error = 0;
};
TLinkEnd FollowLinks(const std::filesystem::path& path);

// A change of a file that no failure can leave half made and that two programs changing it at
// once cannot lose. The new bytes go to a new file beside the old one, are flushed to the disk,
// take the old file's mode and owner, and are renamed over it: a reader, a full disk or a crash at
// any moment finds the old file whole or the new one, never a part of either. A symbolic link to
// the file stays a link (through a chain of links, the file at its end is the one replaced).
//
// The lock is an exclusive flock on the folder that holds the file, taken when the object is made
// and let go when it goes: the file itself is no place for it, since every change puts another
// file in its place, and a program waiting on the old one would then hold a lock nobody else
// takes. Every editor of the file takes the same lock, whichever link it came through.
class TFileReplacement {
public:
    // Follows path's links and waits for the lock on the folder of the file they lead to.
    explicit TFileReplacement(const std::filesystem::path& path);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // 0 when the lock is held; otherwise the system's error number (the folder is missing, say)
    // and nothing else may be done.
    int Error() const { return error_; }
    // The file that is read and replaced, at the end of path's links.
    const std::filesystem::path& File() const { return file_; }

    // The file's bytes as they are now (fpMissing when there is none yet).
    TFileContents Read(std::size_t limit = std::numeric_limits<std::size_t>::max()) const;

    // Puts bytes in the file's place. A file made where there was none gets newFileMode. Returns
    // 0, or the system's error number of the step that failed, the file then being as it was and
    // no new file left beside it.
    int Replace(std::string_view bytes, mode_t newFileMode);

    // Removes the file (a link that led to it stays). 0, or the system's error number.
    int Remove();

private:
    std::filesystem::path file_;
    int folder_ = -1;
    int error_ = 0;
};

// For tests: the steps of a replacement, one of which can be made to fail as the system would
// fail it, with the error number given (0 makes none fail again). Nothing else sets it.
enum class TReplaceStep { rsCreate, rsWrite, rsOwner, rsMode, rsFlush, rsRename };
void FailReplaceStep(TReplaceStep step, int error);

}  // namespace korvane
