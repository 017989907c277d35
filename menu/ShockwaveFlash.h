// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The launcher's wrapper of the Flash control: creating it looks the control's class id up in
// the class registry, loads the library registered there and asks it for a control.
#pragma once

#include <QWidget>

#include <memory>

#include "menu/flash_interface.h"

namespace menu {

class TShockwaveFlash : public QWidget {
    Q_OBJECT
public:
    // Raises korvane::Exception when the class is not registered, its library cannot be loaded
    // or has no factory, or the factory fails or gives no control.
    explicit TShockwaveFlash(QWidget* owner);
    ~TShockwaveFlash() override;

    // Plays the movie at url (layer 0: the main movie). A movie that the control finds it
    // cannot play at once raises korvane::Exception; one it finds later is reported by
    // MovieError. The message says in French that the movie could not be loaded, and why.
    void LoadMovie(int layer, const QString& url);
    // After PlayerStopped: a fresh player plays the movie again from its first frame.
    void Restart();
    // Whether Restart() can work in this process (see IShockwaveFlash::CanRestart).
    bool CanRestart() const { return control_->CanRestart(); }

signals:
    void FSCommand(const QString& command, const QString& args);
    void MovieError(const QString& message);
    // The player stopped playing (what happened, for the log); it stays stopped until Restart().
    void PlayerStopped(const QString& detail);

private:
    void ControlError(const QString& reason);

    std::unique_ptr<IShockwaveFlash> control_;
    QString movie_;
    bool loading_ = false;
    QString loadError_;
};

}  // namespace menu
