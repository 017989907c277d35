// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The package's editor of the system's class registry, run by its maintainer scripts: the
// launcher's own edits (menu/core/classreg), so that a registry in UTF-16, with CRLF line ends,
// other sections or behind a link comes out of the package's scripts as it comes out of the
// launcher, and no failure leaves it half written.
//
//   class_registry register FILE CLASS LIBRARY   records LIBRARY for CLASS in FILE
//   class_registry unregister FILE CLASS         removes CLASS; FILE goes when nothing else is left
//
// Exits with 0 when done, 1 with the reason on standard error when the registry cannot be
// changed, 2 for a command line it does not know.

#include <cstdio>
#include <exception>
#include <string>

#include "menu/core/classreg.h"

int main(int argc, char** argv)
{
    const std::string action = argc > 1 ? argv[1] : "";
    if (!((action == "register" && argc == 5) || (action == "unregister" && argc == 4))) {
        std::fputs("usage: class_registry register FILE CLASS LIBRARY\n"
                   "       class_registry unregister FILE CLASS\n",
                   stderr);
        return 2;
    }
    try {
        if (action == "register")
            menu::RegisterClassLibraryIn(argv[2], argv[3], argv[4], menu::TRegistryAccess::raEveryone);
        else
            menu::UnregisterClassLibraryIn(argv[2], argv[3], menu::TBareRegistry::brRemove);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "class_registry: %s\n", e.what());
        return 1;
    }
    return 0;
}
