// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the launcher sees of the Flash control that a control library ("Flash.ocx") provides.
// The library exports, as plain C entry points: DllRegisterServer and DllUnregisterServer (each
// returning a status code, 0 for success) and the factory below.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace menu {

class IShockwaveFlash {
public:
    virtual ~IShockwaveFlash() = default;

    // The control's view; the host makes it a child of its own widget.
    virtual QWidget* Widget() = 0;
    // Plays the movie at url (a full path or a file URL) on the given layer (0 is the main one).
    virtual void LoadMovie(int layer, const QString& url) = 0;
    // Called with the command and its arguments for every fscommand the movie sends.
    virtual void SetFSCommandHandler(std::function<void(const QString& command, const QString& args)> handler) = 0;
    // Called once when the movie given to LoadMovie cannot be played (a file that is no movie,
    // a player that is incomplete or does not start), with the reason in a few French words;
    // possibly while LoadMovie runs.
    virtual void SetErrorHandler(std::function<void(const QString& reason)> handler) = 0;
    // Called once when the player stopped playing (its engine ended, crashed or stopped
    // answering), with what happened, for the log; nothing plays until Restart().
    virtual void SetStoppedHandler(std::function<void(const QString& detail)> handler) = 0;
    // Starts the player anew and plays the movie given to LoadMovie again from its first frame.
    virtual void Restart() = 0;
    // Whether Restart() can work in this process: false once the engine itself is lost (the
    // helper processes that start its pages are gone), when only a new process can play.
    virtual bool CanRestart() const = 0;
    // Called with each web or mail address the movie opens, for the host to open on the desktop
    // as it starts its programs; without a handler the control opens it itself.
    virtual void SetLinkHandler(std::function<void(const QUrl& address)> handler) = 0;
};

// The factory's name in the library, and its type.
inline constexpr const char* kCreateControlEntry = "KorvaneCreateShockwaveFlash";
using CreateControlFunction = IShockwaveFlash* (*)();

}  // namespace menu
