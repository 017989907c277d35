// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Flash control: plays SWF movies with the Ruffle engine inside a web view, and passes the
// movie's fscommands on. The engine's start is in engine.*, the address scheme the page reads
// its files through in player_scheme.*, the page and its channel to the control in
// player_page.* and player.html, the library's entry points in entry_points.cpp.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

#include "menu/core/movie.h"
#include "menu/flash_interface.h"

class QWebChannel;
class QWebEngineProfile;

namespace flashocx {

class Bridge;
class PlayerPage;
class PlayerScheme;
class PlayerView;

class FlashControl : public menu::IShockwaveFlash {
public:
    FlashControl();
    ~FlashControl() override;

    QWidget* Widget() override;
    void LoadMovie(int layer, const QString& url) override;
    void SetFSCommandHandler(std::function<void(const QString&, const QString&)> handler) override;
    void SetErrorHandler(std::function<void(const QString&)> handler) override;
    void SetStoppedHandler(std::function<void(const QString&)> handler) override;
    void Restart() override;
    bool CanRestart() const override;
    void SetLinkHandler(std::function<void(const QUrl&)> handler) override;

private:
    struct Load {
        QString url;
        bool audio = true;  // whether the movie may play sound (without, the engine opens no audio output)
        menu::MovieButtons buttons = {};
        bool frameCommands = false;  // the movie served says which frame it reached
    };
    void RunLoad(const Load& load);
    // The movie cannot be played: reason for the user (French), detail for the log. Reported once
    // per movie. A failure of the player itself (player) is kept and given to every later movie.
    void Fail(const QString& reason, const QString& detail, bool player);
    // The page's process ended: told once, until Restart().
    void Stopped(const QString& detail);
    // Every half second while the page runs: a page's process that was stopped, or that has not
    // answered for a while, is ended, and its end then reported as any other.
    void Watch();
    void FindHelpers();

    QWebEngineProfile* profile_;
    PlayerScheme* scheme_;
    PlayerPage* page_;
    QWebChannel* channel_;
    Bridge* bridge_;
    QPointer<PlayerView> view_;
    bool ready_ = false;
    std::optional<Load> pending_;
    std::function<void(const QString&, const QString&)> handler_;
    std::function<void(const QString&)> errorHandler_;
    std::function<void(const QString&)> stoppedHandler_;
    std::optional<Load> played_;  // the movie to play again after a restart
    bool stopped_ = false;
    // The engine's helpers that start its pages (the sandbox's zygote and the namespace helper
    // under it), found once a page runs; none without the sandbox.
    std::vector<qint64> helpers_;
    QTimer watch_;
    // The page's last answer to a question of the watch, and whether one is awaited; a generation
    // per page's process, so that the answer of an old one is not taken for the new one's.
    QElapsedTimer sinceAnswer_;
    bool asking_ = false;
    int generation_ = 0;
    QString broken_;  // why the player cannot play anything, found before a movie was asked for
    bool movieRequested_ = false;
    bool reported_ = false;
};

}  // namespace flashocx
