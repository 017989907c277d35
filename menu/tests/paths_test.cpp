// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/paths.h"

#include <gtest/gtest.h>

using namespace menu;

// Checks, over a table of paths, that ExtractFilePath keeps the text up to and including the last
// slash and that ChangeFileExt replaces only the file name's last extension.
TEST(Paths, FolderAndExtension)
{
    struct Case {
        const char *path, *folder, *swf;
    };
    // A dot in a folder name starts no extension: "/opt/kor.vane/menu" gains ".swf" at its end
    // instead of being cut at ".vane".
    const Case cases[] = {
        {"/opt/korvane/menu", "/opt/korvane/", "/opt/korvane/menu.swf"},
        {"/opt/korvane/menu.exe", "/opt/korvane/", "/opt/korvane/menu.swf"},
        {"/opt/kor.vane/menu", "/opt/kor.vane/", "/opt/kor.vane/menu.swf"},
        {"/opt/korvane/menu.old.bin", "/opt/korvane/", "/opt/korvane/menu.old.swf"},
        {"menu", "", "menu.swf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ChangeFileExt(c.path, ".swf"), c.swf) << c.path;
    }
}
