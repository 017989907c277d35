// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The page the movie plays in, and the object it calls the control through.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>

class QWebEngineProfile;

namespace flashocx {

// Whether an address a movie opens may go to the desktop: web pages and mail only.
bool MayOpenOnDesktop(const QUrl& url);

// The page of the player: it never navigates away from the player; links the movie opens to the
// web or to mail go to the desktop, any other is refused; the engine's console goes to our
// diagnostics.
class PlayerPage : public QWebEnginePage {
    Q_OBJECT
public:
    PlayerPage(QWebEngineProfile* profile, const QUrl& player, QObject* parent);

    // The movie playing was given no audio output: the engine saying so is no error.
    bool audioOff = false;
    // Opens a web or mail address the movie opens (the host's, with the user's environment);
    // without it the platform opens it.
    std::function<void(const QUrl&)> openLink;
    // The engine said it cannot read the movie (its words, for the log).
    std::function<void(const QString&)> onMovieDamaged;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    QUrl player_;
};

// The object the player page calls through the web channel.
class Bridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::function<void(const QString&, const QString&)> onCommand;
    std::function<void()> onReady;
    std::function<void(const QString&)> onPlayerFailed;
    std::function<void(const QString&)> onMovieFailed;
    std::function<void(int)> onButtonsShown;
    std::function<void(int)> onButtonFocused;

public slots:
    void fsCommand(const QString& command, const QString& args);
    void ready();
    // The engine could not be started in the page (what went wrong, for the log).
    void playerFailed(const QString& detail);
    // The engine gave up on the movie (its own error text, for the log).
    void movieFailed(const QString& detail);
    // The movie's buttons now on its stage (a set of korvaneButtons.setMovie), and the one of
    // them that has the page's focus.
    void buttonsShown(int set);
    void buttonFocused(int index);
};

}  // namespace flashocx
