#include "FlashControl.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>


#include <dlfcn.h>

#include "classreg.h"

namespace flashocx {

Q_LOGGING_CATEGORY(lcFlash, "korvane.flash")

QString LibraryFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QLatin1Char('/');
}

PlayerPage::PlayerPage(QWebEngineProfile* profile, const QUrl& player, QObject* parent)
    : QWebEnginePage(profile, parent), player_(player)
{
}

bool PlayerPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (!isMainFrame || url == player_)
        return true;
    qCInfo(lcFlash) << "opening in the browser:" << url.toString();
    QDesktopServices::openUrl(url);
    return false;
}

namespace {

// A window the movie asks for (a link with a target): its first address goes to the browser.
class LinkPage : public QWebEnginePage {
public:
    LinkPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        qCInfo(lcFlash) << "opening in the browser:" << url.toString();
        QDesktopServices::openUrl(url);
        deleteLater();
        return false;
    }
};

}  // namespace

QWebEnginePage* PlayerPage::createWindow(WebWindowType)
{
    return new LinkPage(profile(), this);
}

void PlayerPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                          const QString& source)
{
    // The engine styles its console lines ("%cINFO%c text color: …"): keep the text only.
    QString text = message;
    if (text.contains(QLatin1String("%c"))) {
        const qsizetype styles = text.indexOf(QRegularExpression(QStringLiteral(" (color|background):")));
        if (styles > 0)
            text.truncate(styles);
        text.remove(QLatin1String("%c"));
    }
    const QString where = QFileInfo(source).fileName() + QLatin1Char(':') + QString::number(line);
    if (level == ErrorMessageLevel)
        qCWarning(lcFlash).noquote() << text.trimmed() << "(" << where << ")";
    else
        qCInfo(lcFlash).noquote() << text.trimmed() << "(" << where << ")";
}

void Bridge::fsCommand(const QString& command, const QString& args)
{
    if (onCommand)
        onCommand(command, args);
}

void Bridge::ready()
{
    if (onReady)
        onReady();
}

FlashControl::FlashControl()
    : profile_(new QWebEngineProfile()),  // off the record: nothing is written to disk
      page_(new PlayerPage(profile_, QUrl::fromLocalFile(LibraryFolder() + QStringLiteral("player.html")), nullptr)),
      channel_(new QWebChannel(page_)),
      bridge_(new Bridge(page_)),
      view_(new QWebEngineView())
{
    QFile channel_script(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (channel_script.open(QIODevice::ReadOnly)) {
        QWebEngineScript script;
        script.setName(QStringLiteral("qwebchannel"));
        script.setSourceCode(QString::fromUtf8(channel_script.readAll()));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        page_->scripts().insert(script);
    }
    QWebEngineSettings* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);

    bridge_->onCommand = [this](const QString& command, const QString& args) {
        if (handler_)
            handler_(command, args);
    };
    bridge_->onReady = [this] {
        ready_ = true;
        if (!pending_movie_.isEmpty())
            RunLoad(std::exchange(pending_movie_, QString()));
    };
    channel_->registerObject(QStringLiteral("bridge"), bridge_);
    page_->setWebChannel(channel_);

    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    page_->load(QUrl::fromLocalFile(LibraryFolder() + QStringLiteral("player.html")));
}

FlashControl::~FlashControl()
{
    // The view and its page go before the profile they use.
    delete view_;
    delete page_;
    delete profile_;
}

QWidget* FlashControl::Widget()
{
    return view_;
}

void FlashControl::LoadMovie(int layer, const QString& url)
{
    if (layer != 0) {
        qCWarning(lcFlash) << "only layer 0 is played; ignoring layer" << layer;
        return;
    }
    const QString movie = url.contains(QLatin1String("://")) ? url : QUrl::fromLocalFile(url).toString();
    if (ready_)
        RunLoad(movie);
    else
        pending_movie_ = movie;
}

void FlashControl::RunLoad(const QString& url)
{
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{url}).toJson(QJsonDocument::Compact));
    page_->runJavaScript(QStringLiteral("loadMovie(%1[0]);").arg(literal));
}

void FlashControl::SetFSCommandHandler(std::function<void(const QString&, const QString&)> handler)
{
    handler_ = std::move(handler);
}

}  // namespace flashocx

// The library's entry points.

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer()
{
    constexpr auto kFailure = static_cast<std::int32_t>(0x80004005);
    return menu::RegisterLibraryOf(menu::kShockwaveFlashClassId, reinterpret_cast<const void*>(&DllRegisterServer))
               ? 0
               : kFailure;
}

extern "C" __attribute__((visibility("default"))) std::int32_t DllUnregisterServer()
{
    return menu::UnregisterClassLibrary(menu::kShockwaveFlashClassId) ? 0 : static_cast<std::int32_t>(0x80004005);
}

extern "C" __attribute__((visibility("default"))) menu::IShockwaveFlash* KorvaneCreateShockwaveFlash()
{
    return new flashocx::FlashControl();
}
