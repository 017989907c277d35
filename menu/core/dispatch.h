// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the launcher does with a command sent by its movie: the actions listed for it in the
// section "Command" of the settings file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace menu {

// One thing the window must do for a command.
struct TCommandAction {
    enum class TKind {
        // Start the program, or open the document, file with folder as working folder, without
        // waiting for it; a file that cannot be started or opened is not reported.
        Start,
        // Close the launcher once the command has been handled and the actions after it are done.
        Close,
        // Show text in a message box.
        ShowMessage,
    };
    TKind kind = TKind::ShowMessage;
    std::string file = {};    // Start
    std::string folder = {};  // Start
    std::string text = {};    // ShowMessage
};

// What the window must do for a command, in order.
struct TCommandPlan {
    std::vector<TCommandAction> actions;
    // The value held more actions than a command can have: the first ones are in actions, and
    // this many after them (empty fields not counted) were ignored.
    std::size_t dropped = 0;
};

// Commands the movie sends for the player itself; the launcher ignores them.
bool IsPlayerCommand(const std::string& command);

// What the window must do for command, from its actions read anew from settingsFile, in order:
// "exit" closes the launcher (the actions after it still run), any other non-empty action is a
// file to start, relative to programFolder (which ends in "/"; "\" in an action counts as "/").
// When there is nothing to do, the plan shows "Non trouvé : " followed by the command. Nothing
// for the player's own commands.
TCommandPlan DispatchCommand(const std::string& settingsFile, const std::string& programFolder,
                             const std::string& command);

}  // namespace menu
