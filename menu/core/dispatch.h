// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the launcher does with a command sent by its movie: the actions listed for it in the
// section "Command" of the settings file.
#pragma once

#include <cstddef>
#include <string>

namespace menu {

// The window's side of a command.
class TCommandHost {
public:
    virtual ~TCommandHost() = default;
    // Closes the launcher once the command has been handled and the actions after it are done.
    virtual void Close() = 0;
    // Starts the program, or opens the document, file with folder as working folder, in the
    // order asked, without waiting for it; a file that cannot be started or opened is not
    // reported. The host may carry it out after the command has been handled.
    virtual void Start(const std::string& file, const std::string& folder) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // The value held more actions than a command can have: the first ones are carried out, and
    // count actions after them (empty fields not counted) are ignored.
    virtual void ActionsDropped(const std::string& command, std::size_t count) = 0;
};

// Commands the movie sends for the player itself; the launcher ignores them.
bool IsPlayerCommand(const std::string& command);

// Carries out the actions of command, read anew from settingsFile, in order: "exit" closes the
// launcher (the actions after it still run), any other non-empty action is a file relative to
// programFolder (which ends in "/"; "\" in an action counts as "/"). When nothing was done,
// shows "Non trouvé : " followed by the command.
void DispatchCommand(const std::string& settingsFile, const std::string& programFolder, const std::string& command,
                     TCommandHost& host);

}  // namespace menu
