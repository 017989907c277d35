// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/core/files.h"

#include <gtest/gtest.h>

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
