// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The launcher window: plays the menu movie in the Flash control and reacts to its commands.
#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "menu/ShockwaveFlash.h"
#include "menu/core/launcher_rules.h"

namespace menu {

class TfmMain : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate.
    TfmMain();

    QPushButton* Button1;
    TShockwaveFlash* FlashControl = nullptr;

    void FormCreate();
    void Button1Click();
    void FlashFSCommand(const QString& command, const QString& args);

    // Set when start-up gave up: the program ends with exit code 0 before showing the window.
    bool Terminated() const { return terminated_; }
    // The window covers the whole virtual desktop.
    bool FullScreen() const { return fullScreen_; }
    // Programs and documents of commands not started yet, plus a close that "exit" asked for;
    // they are carried out in order, one per turn of the event loop.
    // The player stopped too often and is no longer restarted: the window says so and closes
    // with its button or Escape.
    bool GaveUp() const { return stoppedText_ != nullptr; }
    int PendingActions() const { return static_cast<int>(starts_.size()) + (closeRequested_ ? 1 : 0); }

    // The program's own path, from which the control file, the movie and the settings file are
    // found; tests may set another.
    static QString ProgramPath();
    static void SetProgramPath(const QString& path);
    // How the program was started (its arguments) and the stops of the player counted by the
    // launcher it was started anew from, if it was: a player whose engine is lost is restarted
    // by starting the program anew.
    static void SetProgramStart(std::vector<std::string> arguments, std::string earlierStops);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    struct PendingStart {
        std::string file, folder;
    };
    // Queues a start; asks for the window to close once every queued start is done.
    void QueueStart(const std::string& file, const std::string& folder);
    void QueueClose();
    void StartNext();
    // Says once on the log when the settings file is missing or cannot be read.
    void NoteSettingsFile(const std::string& settings);
    void MovieError(const QString& message);
    // The player stopped: restarted with a word to the user, or, when it stops again and again,
    // left stopped with the window saying so.
    void PlayerStopped(const QString& detail);
    void GiveUp();
    // Replaces this process with the program started anew, its player then playing the movie
    // from its first frame; false when it cannot be.
    bool StartProgramAnew();
    // A message that holds nothing up; not shown again while the same one is still open.
    void ShowNotice(const QString& text);
    // Shows why a registration of the control failed (problem in French; "" when it did not).
    void ReportRegistration(const std::string& problem);

    bool terminated_ = false;
    bool fullScreen_ = false;
    bool centred_ = false;
    bool frameFitted_ = false;
    bool settingsNoted_ = false;
    std::deque<PendingStart> starts_;
    bool closeRequested_ = false;
    QTimer startTimer_;
    TPlayerRestarts restarts_;
    std::map<QString, QPointer<QMessageBox>> notices_;
    QLabel* stoppedText_ = nullptr;
};

}  // namespace menu
