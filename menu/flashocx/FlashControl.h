// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Flash control: plays SWF movies with the Ruffle engine inside a web view, and passes the
// movie's fscommands on.
#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlSchemeHandler>

#include "menu/flash_interface.h"

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

namespace flashocx {

Q_DECLARE_LOGGING_CATEGORY(lcFlash)

// The folder the control library was loaded from, ending in "/": its player page and the
// engine's files lie there.
QString LibraryFolder();

// The address scheme the player is served through, and its one host.
inline constexpr char kPlayerScheme[] = "korvane-flash";
inline constexpr char kPlayerHost[] = "player";

// Serves the player page, the engine's files and the one movie being played, read from disk;
// every other address of the scheme is refused. The page thus reads no local file at all.
class PlayerScheme : public QWebEngineUrlSchemeHandler {
public:
    explicit PlayerScheme(const QString& folder) : folder_(folder) {}

    // The address of the player page.
    static QUrl PlayerUrl();
    // The movie file now served, and the address the page reads it from.
    QUrl SetMovie(const QString& file);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    // The file behind a path of the scheme, or "" when the path names none that is served.
    QString FileFor(const QString& path) const;

    QString folder_;  // the control's folder, ending in "/"
    QString movie_;   // the movie's full path
    QString movie_path_;  // its path in the scheme
};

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

public slots:
    void fsCommand(const QString& command, const QString& args);
    void ready();
    // The engine could not be started in the page (what went wrong, for the log).
    void playerFailed(const QString& detail);
    // The engine gave up on the movie (its own error text, for the log).
    void movieFailed(const QString& detail);
};

class FlashControl : public menu::IShockwaveFlash {
public:
    FlashControl();
    ~FlashControl() override;

    QWidget* Widget() override;
    void LoadMovie(int layer, const QString& url) override;
    void SetFSCommandHandler(std::function<void(const QString&, const QString&)> handler) override;
    void SetErrorHandler(std::function<void(const QString&)> handler) override;

private:
    // audio: whether the movie may play sound (without, the engine opens no audio output).
    void RunLoad(const QString& url, bool audio);
    // The movie cannot be played: reason for the user (French), detail for the log. Reported once
    // per movie. A failure of the player itself (player) is kept and given to every later movie.
    void Fail(const QString& reason, const QString& detail, bool player);

    QWebEngineProfile* profile_;
    PlayerScheme* scheme_;
    PlayerPage* page_;
    QWebChannel* channel_;
    Bridge* bridge_;
    QPointer<QWebEngineView> view_;
    bool ready_ = false;
    QString pending_movie_;
    bool pending_audio_ = true;
    std::function<void(const QString&, const QString&)> handler_;
    std::function<void(const QString&)> error_handler_;
    QString broken_;  // why the player cannot play anything, found before a movie was asked for
    bool movie_requested_ = false;
    bool reported_ = false;
};

}  // namespace flashocx
