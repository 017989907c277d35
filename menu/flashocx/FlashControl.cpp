// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/flashocx/FlashControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <signal.h>
#include <unistd.h>

#include <map>
#include <memory>

#include "menu/core/movie.h"
#include "menu/flashocx/engine.h"
#include "menu/flashocx/movie_buttons.h"
#include "menu/flashocx/player_page.h"
#include "menu/flashocx/player_scheme.h"

namespace flashocx {

FlashControl::FlashControl()
    : profile_(NewProfile()),
      scheme_(new PlayerScheme(LibraryFolder())),
      page_(new PlayerPage(profile_, PlayerScheme::PlayerUrl(), nullptr)),
      channel_(new QWebChannel(page_)),
      bridge_(new Bridge(page_)),
      view_(new PlayerView())
{
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (channelScript.open(QIODevice::ReadOnly)) {
        QWebEngineScript script;
        script.setName(QStringLiteral("qwebchannel"));
        script.setSourceCode(QString::fromUtf8(channelScript.readAll()));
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
        // The page's process runs.
        HandBackEnvironment();
        ready_ = true;
        HideEngineWindows();
        asking_ = false;
        sinceAnswer_.start();
        watch_.start();
        FindHelpers();
        if (pending_)
            RunLoad(*std::exchange(pending_, std::nullopt));
    };
    bridge_->onPlayerFailed = [this](const QString& detail) {
        Fail(QStringLiteral("le lecteur Flash ne démarre pas"), QStringLiteral("the engine did not start: ") + detail,
             true);
    };
    bridge_->onMovieFailed = [this](const QString& detail) {
        Fail(QStringLiteral("le lecteur Flash ne peut pas la lire"), QStringLiteral("the engine gave up: ") + detail,
             false);
    };
    // The engine reads a movie as it plays it: one whose tags are damaged past a sound header is
    // found only then, and the engine would just stop drawing it.
    page_->onMovieDamaged = [this](const QString& detail) {
        Fail(QString::fromUtf8(menu::kDamagedMovie), QStringLiteral("the engine cannot read the movie: ") + detail,
             false);
    };
    bridge_->onButtonsShown = [this](int set) { view_->SetShown(set); };
    bridge_->onButtonFocused = [this](int index) { view_->SetFocused(index); };
    view_->runScript = [this](const QString& script) { page_->runJavaScript(script); };
    channel_->registerObject(QStringLiteral("bridge"), bridge_);
    page_->setWebChannel(channel_);

    // Only the player page's own load counts: the page never goes anywhere else.
    auto firstLoad = std::make_shared<QMetaObject::Connection>();
    *firstLoad = QObject::connect(page_, &QWebEnginePage::loadFinished, page_, [this, firstLoad](bool ok) {
        QObject::disconnect(*firstLoad);
        if (!ok)
            Fail(QStringLiteral("le lecteur Flash ne démarre pas"), QStringLiteral("the player page did not load"), true);
    });
    QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, page_,
                     [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                         // Whatever the status: the engine calls an end by most signals (a hang-up, a
                         // quit, a timer's alarm) a normal one, and the page's process never ends
                         // on its own while the control lives.
                         Stopped(QStringLiteral("the web engine's process ended (status %1, code %2)")
                                     .arg(int(status))
                                     .arg(code));
                     });
    watch_.setInterval(500);
    QObject::connect(&watch_, &QTimer::timeout, page_, [this] { Watch(); });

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
    if (!PlayerSchemeRegistered()) {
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
    errorHandler_ = nullptr;
    stoppedHandler_ = nullptr;
    watch_.stop();
    HandBackEnvironment();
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
    movieRequested_ = true;
    reported_ = false;
    if (!broken_.isEmpty()) {
        Fail(broken_, QString(), false);
        return;
    }
    const QUrl address = url.contains(QLatin1String("://")) ? QUrl(url) : QUrl::fromLocalFile(url);
    // Opening the audio output costs the start a good half second and keeps a thread busy for
    // as long as the movie plays: a movie that surely plays no sound goes without it.
    Load load{.url = address.toString()};
    if (address.isLocalFile()) {
        const menu::MovieLook look = menu::LookAtMovie(address.toLocalFile().toStdString());
        if (!look.problem.empty()) {
            Fail(QString::fromStdString(look.problem), address.toLocalFile(), false);
            return;
        }
        load.audio = look.soundPossible;
        load.buttons = look.buttons;
        load.frameCommands = !look.withFrameCommands.empty();
        const QByteArray bytes(reinterpret_cast<const char*>(look.withFrameCommands.data()),
                               qsizetype(look.withFrameCommands.size()));
        load.url = scheme_->SetMovie(address.toLocalFile(), bytes).toString();
    }
    if (ready_)
        RunLoad(load);
    else
        pending_ = std::move(load);
}

void FlashControl::Fail(const QString& reason, const QString& detail, bool player)
{
    HandBackEnvironment();
    if (!detail.isEmpty())
        qCWarning(lcFlash).noquote() << "cannot play:" << reason << "-" << detail;
    if (player && broken_.isEmpty())
        broken_ = reason;
    if (!movieRequested_ || reported_)
        return;
    reported_ = true;
    pending_.reset();
    if (errorHandler_)
        errorHandler_(reason);
}

void FlashControl::Stopped(const QString& detail)
{
    qCWarning(lcFlash).noquote() << "the player stopped:" << detail;
    watch_.stop();
    ++generation_;
    ready_ = false;
    if (std::exchange(stopped_, true))
        return;
    if (stoppedHandler_)
        stoppedHandler_(detail);
    else
        Fail(QStringLiteral("le moteur d'affichage du lecteur Flash s'est arrêté"), QString(), true);
}

void FlashControl::Restart()
{
    if (!stopped_)
        return;
    stopped_ = false;
    // The new page plays the movie from its first frame once it is ready.
    if (played_ && !pending_)
        pending_ = played_;
    qCInfo(lcFlash) << "restarting the player";
    page_->load(PlayerScheme::PlayerUrl());
}

namespace {

// The state letter of a process in /proc ('T' stopped by a signal, 't' by a tracer), or 0.
char ProcessState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state …": the name may hold anything but ends at the last ')'.
    const QByteArray line = stat.read(4096);
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && end + 2 < line.size() ? line[end + 2] : 0;
}

// This process's descendants that are the engine's zygotes (the helpers that fork its pages,
// whose command line they keep, so the page's own process is left out by its id).
std::vector<qint64> EngineHelpers(qint64 page)
{
    std::map<qint64, qint64> parents;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.read(4096);
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents[pid] = fields[1].toLongLong();
    }
    const qint64 self = ::getpid();
    std::vector<qint64> helpers;
    for (const auto& [pid, parent] : parents) {
        if (pid == page)
            continue;
        bool descendant = false;
        for (qint64 up = parent, steps = 0; up > 1 && steps < 64 && !descendant; ++steps) {
            descendant = up == self;
            const auto next = parents.find(up);
            up = next == parents.end() ? 0 : next->second;
        }
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (descendant && cmdline.open(QIODevice::ReadOnly) && cmdline.read(65536).contains("--type=zygote"))
            helpers.push_back(pid);
    }
    return helpers;
}

// A page that has not answered for this long is taken as hung: a movie's frame takes
// milliseconds, and even a machine whose every core is busy answers within a second.
constexpr qint64 kHungAfterMs = 4000;

}  // namespace

void FlashControl::Watch()
{
    const qint64 pid = page_->renderProcessPid();
    if (pid <= 0)
        return;
    const char state = ProcessState(pid);
    QString why;
    if (state == 'T' || state == 't')
        why = QStringLiteral("was stopped");
    else if (asking_ && sinceAnswer_.elapsed() > kHungAfterMs)
        why = QStringLiteral("has not answered for %1 ms").arg(sinceAnswer_.elapsed());
    if (!why.isEmpty()) {
        // Its end is reported as any other, and a fresh one started then.
        qCWarning(lcFlash).noquote() << "the web engine's process" << pid << why << "- ending it";
        watch_.stop();
        ::kill(pid_t(pid), SIGKILL);
        return;
    }
    if (!asking_ && sinceAnswer_.elapsed() >= 1000) {
        asking_ = true;
        const int generation = generation_;
        page_->runJavaScript(QStringLiteral("0"), [this, generation](const QVariant&) {
            if (generation != generation_)
                return;
            asking_ = false;
            sinceAnswer_.start();
        });
    }
}

void FlashControl::FindHelpers()
{
    helpers_ = EngineHelpers(page_->renderProcessPid());
    QStringList helpers;
    for (const qint64 pid : helpers_)
        helpers << QString::number(pid);
    qCInfo(lcFlash).noquote() << "the page's process:" << page_->renderProcessPid() << "its helpers:" << helpers.join(u' ');
}

bool FlashControl::CanRestart() const
{
    // The engine starts no helper again: without them it cannot start a page, and says so only
    // by failing every one it tries.
    for (const qint64 pid : helpers_) {
        const char state = ProcessState(pid);
        if (state == 0 || state == 'Z' || state == 'X')
            return false;
    }
    return true;
}

void FlashControl::SetLinkHandler(std::function<void(const QUrl&)> handler)
{
    page_->openLink = std::move(handler);
}

void FlashControl::SetStoppedHandler(std::function<void(const QString&)> handler)
{
    stoppedHandler_ = std::move(handler);
}

void FlashControl::SetErrorHandler(std::function<void(const QString&)> handler)
{
    errorHandler_ = std::move(handler);
}

void FlashControl::RunLoad(const Load& load)
{
    played_ = load;
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{load.url}).toJson(QJsonDocument::Compact));
    page_->audioOff = !load.audio;
    view_->SetMovie(load.buttons);
    const QString buttons = MovieButtonsJson(load.buttons, load.frameCommands);
    page_->runJavaScript(QStringLiteral("loadMovie(%1[0], %2, %3);")
                             .arg(literal, load.audio ? QStringLiteral("true") : QStringLiteral("false"),
                                  buttons.isEmpty() ? QStringLiteral("null") : buttons));
}

void FlashControl::SetFSCommandHandler(std::function<void(const QString&, const QString&)> handler)
{
    handler_ = std::move(handler);
}

}  // namespace flashocx
