// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/core/files.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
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

}  // namespace korvane
