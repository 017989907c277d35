// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A file that lives in memory, rewritten for every input: the settings-file reader opens a path,
// and the fuzz runs must neither wear the disk nor leave files behind.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "fuzz/fuzz_check.h"

class MemoryFile {
public:
    MemoryFile()
    {
        fd_ = ::memfd_create("korvane-fuzz", 0);
        FUZZ_CHECK(fd_ >= 0);
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }

    // The path of a file that now holds exactly these bytes.
    const std::string& Write(const void* bytes, std::size_t size)
    {
        FUZZ_CHECK(::ftruncate(fd_, 0) == 0);
        FUZZ_CHECK(size == 0 || ::pwrite(fd_, bytes, size, 0) == static_cast<ssize_t>(size));
        return path_;
    }

private:
    int fd_;
    std::string path_;
};
