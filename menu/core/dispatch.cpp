// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/dispatch.h"

#include <algorithm>

#include "menu/core/paths.h"
#include "menu/core/profile.h"
#include "menu/core/tovkLib.h"

namespace menu {

bool IsPlayerCommand(const std::string& command)
{
    return command == "showmenu" || command == "allowscale" || command == "fullscreen";
}

void DispatchCommand(const std::string& settingsFile, const std::string& programFolder, const std::string& command,
                     TCommandHost& host)
{
    if (IsPlayerCommand(command))
        return;
    const std::string value = GetPrivateProfileString("Command", command, "", settingsFile);
    TFieldSlots slots;
    const std::size_t dropped = SplitFields('|', value, slots);
    const int last = LastFilledIndex(slots);
    if (dropped > 0)
        host.ActionsDropped(command, dropped);

    bool done = false;
    for (int i = 0; i <= last; ++i) {
        const std::string& action = slots[static_cast<std::size_t>(i)];
        if (action == "exit") {
            host.Close();
            done = true;
        } else if (!action.empty()) {
            // Settings files written on Windows name sub-folders with "\".
            std::string file = programFolder + action;
            std::replace(file.begin() + static_cast<std::ptrdiff_t>(programFolder.size()), file.end(), '\\', '/');
            host.Start(file, ExtractFilePath(file));
            done = true;
        }
    }
    if (!done)
        host.ShowMessage("Non trouvé : " + command);
}

}  // namespace menu
