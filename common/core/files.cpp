// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/core/files.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace {

class TDescriptor {
public:
    explicit TDescriptor(int fd) : fd_(fd) {}
    ~TDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

TFileContents Failed(TFileProblem problem, int error = 0)
{
    TFileContents contents;
    contents.problem = problem;
    contents.error = error;
    return contents;
}

// The step a test asked to fail, and with which error.
TReplaceStep g_failingStep = TReplaceStep::rsCreate;
int g_failingError = 0;

int InjectedFault(TReplaceStep step)
{
    return g_failingError != 0 && g_failingStep == step ? g_failingError : 0;
}

// The folder that holds file, to be opened.
std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes all of bytes, through short writes and interruptions: 0 or the error number.
int WriteAll(int fd, std::string_view bytes)
{
    if (const int fault = InjectedFault(TReplaceStep::rsWrite)) {
        // As a disk that fills up does it: a part is written, then the rest is refused.
        bytes = bytes.substr(0, bytes.size() / 2);
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n <= 0)
                break;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return fault;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0)
            bytes.remove_prefix(static_cast<std::size_t>(n));
        else if (n == 0)
            return EIO;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

}  // namespace

std::filesystem::path FileBesideProgram(std::filesystem::path program, std::string_view extension)
{
    return program.replace_extension(extension);
}

TFileContents ReadWholeFile(const std::filesystem::path& file, std::size_t limit)
{
    // The streams of the standard library cannot open without blocking, and opening a pipe for
    // reading blocks until some program writes to it: a start could hang for ever.
    const TDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        const int error = errno;
        return Failed(error == ENOENT || error == ENOTDIR ? TFileProblem::fpMissing : TFileProblem::fpUnreadable,
                      error);
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return Failed(TFileProblem::fpUnreadable, errno);
    if (S_ISDIR(st.st_mode))
        return Failed(TFileProblem::fpFolder);
    if (!S_ISREG(st.st_mode))
        return Failed(TFileProblem::fpNotPlainFile);
    if (static_cast<std::uintmax_t>(st.st_size) > limit)
        return Failed(TFileProblem::fpTooLarge);

    TFileContents contents;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n > 0) {
            // The size known when opening may be out of date (a file that grows, or one of the
            // kernel's that tells none): the limit holds for what is read.
            if (static_cast<std::size_t>(n) > limit - contents.bytes.size())
                return Failed(TFileProblem::fpTooLarge);
            contents.bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return contents;
        } else if (errno != EINTR) {
            return Failed(TFileProblem::fpUnreadable, errno);
        }
    }
}

TLinkEnd FollowLinks(const std::filesystem::path& path)
{
    // As the system counts them when it opens a path.
    constexpr int kMaxLinks = 40;
    std::filesystem::path file = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        // A path that cannot be looked at is no link: what is done with it then says why.
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return {file, 0};
        if (links == kMaxLinks)
            return {{}, ELOOP};
        char target[PATH_MAX];
        const ssize_t n = ::readlink(file.c_str(), target, sizeof target);
        if (n < 0)
            return {{}, errno};
        if (static_cast<std::size_t>(n) == sizeof target)
            return {{}, ENAMETOOLONG};
        const std::filesystem::path next(std::string(target, static_cast<std::size_t>(n)));
        // A relative link is read from the link's own folder, as the system reads it.
        file = next.is_absolute() ? next : FolderOf(file) / next;
    }
}

TFileReplacement::TFileReplacement(const std::filesystem::path& path)
{
    for (;;) {
        const TLinkEnd end = FollowLinks(path);
        if (end.error != 0) {
            error_ = end.error;
            return;
        }
        file_ = end.file;
        const std::filesystem::path folder = FolderOf(file_);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error_ = errno;
            return;
        }
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = errno;
                ::close(fd);
                return;
            }
        }
        // While this waited, the editor before it may have changed a link on the way or removed
        // the folder (when the file went with nothing left in it): then the lock is on a folder
        // where the file no longer is, and it is taken again where the file is now.
        struct stat held {}, now {};
        const TLinkEnd again = FollowLinks(path);
        if (again.error == 0 && again.file == file_ && ::fstat(fd, &held) == 0 && ::stat(folder.c_str(), &now) == 0 &&
            SameFile(held, now)) {
            folder_ = fd;
            return;
        }
        ::close(fd);
    }
}

TFileReplacement::~TFileReplacement()
{
    if (folder_ >= 0)
        ::close(folder_);  // lets the lock go
}

TFileContents TFileReplacement::Read(std::size_t limit) const
{
    if (folder_ < 0)
        return Failed(TFileProblem::fpUnreadable, error_);
    return ReadWholeFile(file_, limit);
}

int TFileReplacement::Replace(std::string_view bytes, mode_t newFileMode)
{
    if (folder_ < 0)
        return error_;
    struct stat old {};
    const bool existed = ::stat(file_.c_str(), &old) == 0;
    if (!existed && errno != ENOENT)
        return errno;
    // A file its owner made read-only (or one on a read-only disk) is not changed behind their
    // back: the folder may let a new file in, the file itself says no.
    if (existed && ::faccessat(AT_FDCWD, file_.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;

    // Beside the file, so that the rename stays within one file system; hidden, and named by
    // the file with a part no other program has at the same time.
    std::string temporary = (FolderOf(file_) / ("." + file_.filename().string() + ".XXXXXX")).string();
    if (const int fault = InjectedFault(TReplaceStep::rsCreate))
        return fault;
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    const auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        return error;
    };
    if (const int error = WriteAll(fd, bytes))
        return fail(error);
    // The old file's owner and mode; a new file's mode as asked, whatever the umask. The owner
    // comes first: changing it may clear the set-id bits of the mode.
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return fail(errno);
    if (existed && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
        if (const int fault = InjectedFault(TReplaceStep::rsOwner))
            return fail(fault);
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            return fail(errno);
    }
    if (const int fault = InjectedFault(TReplaceStep::rsMode))
        return fail(fault);
    if (::fchmod(fd, existed ? old.st_mode & 07777 : newFileMode) != 0)
        return fail(errno);
    if (const int fault = InjectedFault(TReplaceStep::rsFlush))
        return fail(fault);
    if (::fsync(fd) != 0)
        return fail(errno);
    const int closing = ::close(fd);
    fd = -1;
    if (closing != 0)
        return fail(errno);
    if (const int fault = InjectedFault(TReplaceStep::rsRename))
        return fail(fault);
    if (::rename(temporary.c_str(), file_.c_str()) != 0)
        return fail(errno);
    // The new name on the disk too. Its failure is not told: the old file is gone already, and
    // every reader now finds the new one.
    ::fsync(folder_);
    return 0;
}

int TFileReplacement::Remove()
{
    if (folder_ < 0)
        return error_;
    if (::unlink(file_.c_str()) != 0)
        return errno;
    ::fsync(folder_);
    return 0;
}

void FailReplaceStep(TReplaceStep step, int error)
{
    g_failingStep = step;
    g_failingError = error;
}

}  // namespace korvane
