// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/dispatch.h"

#include <algorithm>

#include "menu/core/paths.h"
#include "menu/core/profile.h"
#include "menu/core/tovkLib.h"

namespace menu {

// The match is exact and case-sensitive, so "FullScreen" is looked up in the settings file like
// any other command.
bool IsPlayerCommand(const std::string& command)
{
    return command == "showmenu" || command == "allowscale" || command == "fullscreen";
}

TCommandPlan DispatchCommand(const std::string& settingsFile, const std::string& programFolder,
                             const std::string& command)
{
    TCommandPlan plan;
    // The plan returned here has no actions at all, which keeps it apart from an unknown command,
    // whose plan holds a message.
    if (IsPlayerCommand(command))
        return plan;
    const std::string value = GetPrivateProfileString("Command", command, "", settingsFile);
    TFieldSlots slots;
    plan.dropped = SplitFields('|', value, slots);
    const int last = LastFilledIndex(slots);

    for (int i = 0; i <= last; ++i) {
        const std::string& action = slots[static_cast<std::size_t>(i)];
        if (action == "exit") {
            plan.actions.push_back({.kind = TCommandAction::TKind::Close});
        } else if (!action.empty()) {
            // Settings files written on Windows name sub-folders with "\".
            std::string file = programFolder + action;
            // The replacement begins after programFolder, so a "\" in the folder's own name is
            // kept: "/opt/menu/" with "jeux\a.exe" gives "/opt/menu/jeux/a.exe".
            std::replace(file.begin() + static_cast<std::ptrdiff_t>(programFolder.size()), file.end(), '\\', '/');
            // Taken after the replacement, so that sub-folders count, and before file is moved
            // into the action below.
            std::string folder = ExtractFilePath(file);
            plan.actions.push_back(
                {.kind = TCommandAction::TKind::Start, .file = std::move(file), .folder = std::move(folder)});
        }
    }
    // A value holding just "exit" gives a Close action, so no message is added.
    if (plan.actions.empty())
        plan.actions.push_back({.kind = TCommandAction::TKind::ShowMessage, .text = "Non trouvé : " + command});
    return plan;
}

}  // namespace menu
