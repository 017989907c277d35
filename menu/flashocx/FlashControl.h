// The Flash control: plays SWF movies with the Ruffle engine inside a web view, and passes the
// movie's fscommands on.
#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>

#include "flash_interface.h"

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

namespace flashocx {

Q_DECLARE_LOGGING_CATEGORY(lcFlash)

// The folder the control library was loaded from, ending in "/": its player page and the
// engine's files lie there.
QString LibraryFolder();

// The page of the player: it never navigates away from the player; links the movie opens go to
// the desktop's browser; the engine's console goes to our diagnostics.
class PlayerPage : public QWebEnginePage {
    Q_OBJECT
public:
    PlayerPage(QWebEngineProfile* profile, const QUrl& player, QObject* parent);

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

public slots:
    void fsCommand(const QString& command, const QString& args);
    void ready();
};

class FlashControl : public menu::IShockwaveFlash {
public:
    FlashControl();
    ~FlashControl() override;

    QWidget* Widget() override;
    void LoadMovie(int layer, const QString& url) override;
    void SetFSCommandHandler(std::function<void(const QString&, const QString&)> handler) override;

private:
    void RunLoad(const QString& url);

    QWebEngineProfile* profile_;
    PlayerPage* page_;
    QWebChannel* channel_;
    Bridge* bridge_;
    QPointer<QWebEngineView> view_;
    bool ready_ = false;
    QString pending_movie_;
    std::function<void(const QString&, const QString&)> handler_;
};

}  // namespace flashocx
