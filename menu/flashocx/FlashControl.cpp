// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/flashocx/FlashControl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>


#include <dlfcn.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

#include "menu/core/classreg.h"
#include "menu/core/movie.h"
#include "menu/core/registration.h"

namespace flashocx {

Q_LOGGING_CATEGORY(lcFlash, "korvane.flash")

QString LibraryFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QLatin1Char('/');
}

QUrl PlayerScheme::PlayerUrl()
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kPlayerScheme));
    url.setHost(QString::fromLatin1(kPlayerHost));
    url.setPath(QStringLiteral("/player.html"));
    return url;
}

QUrl PlayerScheme::SetMovie(const QString& file)
{
    movie_ = file;
    // Under its own name: the engine and the movie's scripts see the file's name, as they would
    // with the file itself.
    movie_path_ = QStringLiteral("/movie/") + QFileInfo(file).fileName();
    QUrl url = PlayerUrl();
    url.setPath(movie_path_);
    return url;
}

QString PlayerScheme::FileFor(const QString& path) const
{
    if (path == QLatin1String("/player.html"))
        return folder_ + QStringLiteral("player.html");
    if (!movie_.isEmpty() && path == movie_path_)
        return movie_;
    // The engine's own files: plain names in its folder, nothing below or above it.
    static const QString kEngine = QStringLiteral("/ruffle/");
    if (path.startsWith(kEngine)) {
        const QString name = path.mid(kEngine.size());
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
            name != QLatin1String(".."))
            return folder_ + QStringLiteral("ruffle/") + name;
    }
    return QString();
}

void PlayerScheme::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    const QString file = job->requestMethod() == "GET" && url.host() == QLatin1String(kPlayerHost)
                             ? FileFor(url.path(QUrl::FullyDecoded))
                             : QString();
    auto device = std::make_unique<QFile>(file);
    if (file.isEmpty() || !QFileInfo(file).isFile() || !device->open(QIODevice::ReadOnly)) {
        qCInfo(lcFlash) << "the player has no such file:" << url.toString();
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QByteArray type = "application/octet-stream";
    if (file.endsWith(QLatin1String(".html")))
        type = "text/html";
    else if (file.endsWith(QLatin1String(".js")))
        type = "text/javascript";
    else if (file.endsWith(QLatin1String(".wasm")))
        type = "application/wasm";
    else if (file == movie_)
        type = "application/x-shockwave-flash";
    device->setParent(job);
    job->reply(type, device.release());
}

bool MayOpenOnDesktop(const QUrl& url)
{
    // The desktop would open any address with whatever program handles it: a local file, a
    // script, another program's own scheme. A movie only links to web pages and mail.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
}

namespace {

void OpenOnDesktop(const QUrl& url)
{
    if (!MayOpenOnDesktop(url)) {
        qCWarning(lcFlash).noquote() << "refused to open a link that is neither a web page nor mail:" << url.toString();
        return;
    }
    qCInfo(lcFlash) << "opening in the browser:" << url.toString();
    QDesktopServices::openUrl(url);
}

}  // namespace

PlayerPage::PlayerPage(QWebEngineProfile* profile, const QUrl& player, QObject* parent)
    : QWebEnginePage(profile, parent), player_(player)
{
}

bool PlayerPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (!isMainFrame || url == player_)
        return true;
    OpenOnDesktop(url);
    return false;
}

namespace {

// Before the first page: how the web engine is started for a local movie player.
void PrepareEngine()
{
    // Once per process: the library may be loaded more than once (from another folder), and
    // the engine reads all this only when it starts.
    static const char* const kPrepared = "korvane.flash.enginePrepared";
    if (qApp->property(kPrepared).toBool())
        return;
    qApp->setProperty(kPrepared, true);

    // The movie is drawn on a 2D canvas and the stage mostly stands still: painting the view in
    // software is cheap, and far cheaper than the scene graph through OpenGL where that OpenGL
    // is itself software (a machine without a graphics driver, a remote display), which kept a
    // core half busy with a menu that did nothing. The web engine follows the scene graph and
    // composites in software too. A backend the user chose (QT_QUICK_BACKEND) is kept.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    // Switches for what a player of one local movie does not need; the user's own
    // (QTWEBENGINE_CHROMIUM_FLAGS) come after them and win:
    // - the audio service runs inside the program instead of a process of its own;
    // - without the sandbox (turned off as root, see below, or by the user with
    //   QTWEBENGINE_DISABLE_SANDBOX or --no-sandbox), the zygote processes that exist to start
    //   sandboxed pages go too;
    // - the engine's code is compiled, and checked, as it is first called rather than all of it
    //   up front: a menu uses a small part of it, and the movie starts sooner;
    // - the script engine does its work (compiling, collecting) on the page's own thread: the
    //   threads it would start for that each kept tens of megabytes the allocator never gave
    //   back, for a page that runs one small movie, and the menu even starts sooner.
    const QByteArray user = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    QByteArray flags = "--disable-features=AudioServiceOutOfProcess "
                       "--js-flags=\"--wasm-lazy-compilation --wasm-lazy-validation --single-threaded\"";
    // The engine refuses to start its sandbox as root and ends the whole process, before anything
    // can be said to the user (a root shell, a fresh container). The page it would protect plays
    // one local movie whose links go to the desktop, so as root the sandbox goes, and the log
    // says so.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") && !user.contains("--no-sandbox")) {
        qCInfo(lcFlash) << "running as root: the web engine's sandbox is turned off for this program";
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") || user.contains("--no-sandbox"))
        flags += " --no-zygote";
    if (!user.isEmpty())
        flags += ' ' + user;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

// The player's scheme is known to the engine only when registered before the engine starts,
// which happens with the first profile of the process. The control library is loaded after the
// application exists, but before any profile of ours: registering just before it is early
// enough. In a host that started the engine before loading the control it is too late: the
// control then does not play (see FlashControl), rather than fall back on reading files.
bool RegisterPlayerScheme()
{
    const QByteArray name(kPlayerScheme);
    if (QWebEngineUrlScheme::schemeByName(name).name() != name) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        // A secure context, as the local page was; no access to local files or local schemes.
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
    return QWebEngineUrlScheme::schemeByName(name).name() == name;
}

QWebEngineProfile* NewProfile()
{
    PrepareEngine();
    RegisterPlayerScheme();
    return new QWebEngineProfile();  // off the record: nothing is written to disk
}

// A window the movie asks for (a link with a target): its first address goes to the browser.
class LinkPage : public QWebEnginePage {
public:
    LinkPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        OpenOnDesktop(url);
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
    const bool expected = audioOff && text.contains(QLatin1String("Unable to create audio backend"));
    if (level == ErrorMessageLevel && !expected)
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

void Bridge::playerFailed(const QString& detail)
{
    if (onPlayerFailed)
        onPlayerFailed(detail);
}

void Bridge::movieFailed(const QString& detail)
{
    if (onMovieFailed)
        onMovieFailed(detail);
}

FlashControl::FlashControl()
    : profile_(NewProfile()),
      scheme_(new PlayerScheme(LibraryFolder())),
      page_(new PlayerPage(profile_, PlayerScheme::PlayerUrl(), nullptr)),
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
    // Nothing in the page reads local files or calls out on its own: the engine's files and the
    // movie come through the player's scheme, fscommands through the web channel.
    QWebEngineSettings* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);

    bridge_->onCommand = [this](const QString& command, const QString& args) {
        if (handler_)
            handler_(command, args);
    };
    bridge_->onReady = [this] {
        ready_ = true;
        if (!pending_movie_.isEmpty())
            RunLoad(std::exchange(pending_movie_, QString()), pending_audio_);
    };
    bridge_->onPlayerFailed = [this](const QString& detail) {
        Fail(QStringLiteral("le lecteur Flash ne démarre pas"), QStringLiteral("the engine did not start: ") + detail,
             true);
    };
    bridge_->onMovieFailed = [this](const QString& detail) {
        Fail(QStringLiteral("le lecteur Flash ne peut pas la lire"), QStringLiteral("the engine gave up: ") + detail,
             false);
    };
    channel_->registerObject(QStringLiteral("bridge"), bridge_);
    page_->setWebChannel(channel_);

    // Only the player page's own load counts: the page never goes anywhere else.
    auto first_load = std::make_shared<QMetaObject::Connection>();
    *first_load = QObject::connect(page_, &QWebEnginePage::loadFinished, page_, [this, first_load](bool ok) {
        QObject::disconnect(*first_load);
        if (!ok)
            Fail(QStringLiteral("le lecteur Flash ne démarre pas"), QStringLiteral("the player page did not load"), true);
    });
    QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, page_,
                     [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                         if (status != QWebEnginePage::NormalTerminationStatus)
                             Fail(QStringLiteral("le moteur d'affichage du lecteur Flash s'est arrêté"),
                                  QStringLiteral("the web engine's process ended (status %1, code %2)")
                                      .arg(int(status))
                                      .arg(code),
                                  true);
                     });

    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    // An incomplete installation is said plainly, not by the web engine's error page.
    for (const QString& part : {QStringLiteral("player.html"), QStringLiteral("ruffle/ruffle.js")}) {
        if (!QFileInfo(LibraryFolder() + part).isFile()) {
            Fail(QStringLiteral("le lecteur Flash est incomplet, il manque %1").arg(part),
                 LibraryFolder() + part + QStringLiteral(" is missing"), true);
            return;
        }
    }
    if (QWebEngineUrlScheme::schemeByName(kPlayerScheme).name() != kPlayerScheme) {
        Fail(QStringLiteral("le lecteur Flash ne démarre pas"),
             QStringLiteral("the web engine was started before the control: its address scheme cannot be registered"),
             true);
        return;
    }
    profile_->installUrlSchemeHandler(kPlayerScheme, scheme_);
    page_->load(PlayerScheme::PlayerUrl());
}

FlashControl::~FlashControl()
{
    // Nothing reaches the host while the engine shuts down.
    handler_ = nullptr;
    error_handler_ = nullptr;
    // The view and its page go before the profile they use.
    delete view_;
    delete page_;
    delete profile_;
    delete scheme_;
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
    movie_requested_ = true;
    reported_ = false;
    if (!broken_.isEmpty()) {
        Fail(broken_, QString(), false);
        return;
    }
    const QUrl address = url.contains(QLatin1String("://")) ? QUrl(url) : QUrl::fromLocalFile(url);
    // Opening the audio output costs the start a good half second and keeps a thread busy for
    // as long as the movie plays: a movie that surely plays no sound goes without it.
    bool audio = true;
    if (address.isLocalFile()) {
        const menu::MovieLook look = menu::LookAtMovie(address.toLocalFile().toStdString());
        if (!look.problem.empty()) {
            Fail(QString::fromStdString(look.problem), address.toLocalFile(), false);
            return;
        }
        audio = look.may_play_sound;
    }
    const QString movie = address.isLocalFile() ? scheme_->SetMovie(address.toLocalFile()).toString() : address.toString();
    if (ready_) {
        RunLoad(movie, audio);
    } else {
        pending_movie_ = movie;
        pending_audio_ = audio;
    }
}

void FlashControl::Fail(const QString& reason, const QString& detail, bool player)
{
    if (!detail.isEmpty())
        qCWarning(lcFlash).noquote() << "cannot play:" << reason << "-" << detail;
    if (player && broken_.isEmpty())
        broken_ = reason;
    if (!movie_requested_ || reported_)
        return;
    reported_ = true;
    pending_movie_.clear();
    if (error_handler_)
        error_handler_(reason);
}

void FlashControl::SetErrorHandler(std::function<void(const QString&)> handler)
{
    error_handler_ = std::move(handler);
}

void FlashControl::RunLoad(const QString& url, bool audio)
{
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{url}).toJson(QJsonDocument::Compact));
    page_->audioOff = !audio;
    page_->runJavaScript(
        QStringLiteral("loadMovie(%1[0], %2);").arg(literal, audio ? QStringLiteral("true") : QStringLiteral("false")));
}

void FlashControl::SetFSCommandHandler(std::function<void(const QString&, const QString&)> handler)
{
    handler_ = std::move(handler);
}

}  // namespace flashocx

// The library's entry points.

namespace {

// Why the last registration call failed, for the host (KorvaneRegistrationError).
std::string g_registration_error;

// The entry points are plain C: what goes wrong is said on the log, in the status code and
// through KorvaneRegistrationError, never thrown at the caller.
template <class Action>
std::int32_t RegistrationStatus(const char* entry, Action&& action) noexcept
{
    g_registration_error.clear();
    try {
        action();
        return 0;
    } catch (const std::exception& e) {
        qCWarning(flashocx::lcFlash).noquote() << entry << "failed:" << QString::fromStdString(e.what());
        try {
            g_registration_error = e.what();
        } catch (...) {
        }
    } catch (...) {
        qCWarning(flashocx::lcFlash).noquote() << entry << "failed";
    }
    return menu::kRegistrationFailed;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer()
{
    return RegistrationStatus("DllRegisterServer", [] {
        menu::RegisterLibraryOf(menu::kShockwaveFlashClassId, reinterpret_cast<const void*>(&DllRegisterServer));
    });
}

extern "C" __attribute__((visibility("default"))) const char* KorvaneRegistrationError()
{
    return g_registration_error.c_str();
}

extern "C" __attribute__((visibility("default"))) std::int32_t DllUnregisterServer()
{
    return RegistrationStatus("DllUnregisterServer",
                              [] { menu::UnregisterClassLibrary(menu::kShockwaveFlashClassId); });
}

extern "C" __attribute__((visibility("default"))) menu::IShockwaveFlash* KorvaneCreateShockwaveFlash()
{
    // The web engine needs a widget application that shares its OpenGL contexts, set before the
    // application was made; without them it crashes deep inside. Said to the host instead, which
    // reports it.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("le programme hôte n'a pas d'application à fenêtres (QApplication)");
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        throw std::runtime_error(
            "le programme hôte doit activer Qt::AA_ShareOpenGLContexts avant de créer son application");
    return new flashocx::FlashControl();
}
