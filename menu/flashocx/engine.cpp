// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/flashocx/engine.h"

#include <QApplication>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QVersionNumber>
#include <QWebEngineProfile>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <dlfcn.h>
#include <unistd.h>

#include <optional>
#include <utility>

#include "menu/flashocx/player_scheme.h"

namespace flashocx {

Q_LOGGING_CATEGORY(lcFlash, "korvane.flash")

QString LibraryFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QLatin1Char('/');
}

namespace {

// The user's GLIBC_TUNABLES (none: unset), while the engine's processes start with ours.
std::optional<QByteArray> g_userTunables;
bool g_tunablesChanged = false;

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
    //   sandboxed pages go too; with it, the page's sandboxed zygote stays and only the second,
    //   unsandboxed one goes: it waits to start helper processes of the engine's own (network,
    //   audio, GPU) that this program runs inside its process or not at all, and cost about
    //   9 MB for nothing. A helper that ever needed it would be started directly instead;
    // - the engine's code is compiled, and checked, as it is first called rather than all of it
    //   up front: a menu uses a small part of it, and the movie starts sooner;
    // - the script engine does its work (compiling, collecting) on the page's own thread: the
    //   threads it would start for that each kept tens of megabytes the allocator never gave
    //   back, for a page that runs one small movie, and the menu even starts sooner;
    // - the engine's WebAssembly stays with the baseline compiler, and its code counts no calls
    //   and loops towards recompiling it: 15-25 ms less at the start. The script engine of Qt 6.4
    //   never recompiled it on the single thread, and the first switch leaves out its counting;
    //   that of Qt 6.8 heeds only the second, and without it recompiles on a thread of the web
    //   engine's own pool whatever the single thread says: about a hundred functions while the
    //   menu starts, 0.35 s of processor time and 35-40 MB of compiler memory kept by the
    //   allocator for the page's whole life. Each release knows both switches;
    // - the page is not shown to screen readers by the engine: the control shows the movie's
    //   buttons itself (movie_buttons.h). Since Qt 6.8 the engine does so on Linux unless told
    //   not to, and the page's own buttons, its document with them, then took the focus beside
    //   the control's at each Tab. The switch is the engine's own and means the same on every
    //   version; its environment variable for this changed meaning between 6.4 and 6.8.
    const QByteArray user = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // The engine of Qt 6.11 turns its bridge on when Qt's accessibility is active in a way the
    // switch no longer stops (that of 6.8 still heeds it), and shows the page's document under
    // the view all the same. Its variable QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY keeps the
    // bridge off when it is "0" since 6.8; up to 6.4 any value at all turns the bridge on, so it
    // is set only where it means off, and a value of the user's own wins. The view logs it when
    // the engine shows its page nonetheless (CheckEngineShowsNothing).
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY")
        && QVersionNumber::fromString(QLatin1String(qWebEngineVersion())) >= QVersionNumber(6, 8))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "0");
    QByteArray flags = "--disable-features=AudioServiceOutOfProcess --disable-renderer-accessibility "
                       "--js-flags=\"--wasm-lazy-compilation --wasm-lazy-validation --single-threaded "
                       "--no-wasm-tier-up --no-wasm-dynamic-tiering\"";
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
    else
        flags += " --no-unsandboxed-zygote";
    if (!user.isEmpty())
        flags += ' ' + user;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

}  // namespace

// The engine's processes take their memory from one of the C library's arenas rather than one
// more for each thread that allocates: the page's threads each left a few hundred kilobytes
// free in arenas of their own, about 2 MB in all, where the page's work is done on one thread
// anyway. The setting reaches those processes through the environment, which this program
// hands on to everything it starts: HandBackEnvironment() puts the user's own back once the
// page's process runs, before a calculator or a link's browser can start. A setting of the
// user's own for the arenas wins.
void LendEnvironment()
{
    if (g_tunablesChanged)
        return;
    const QByteArray tunables = qgetenv("GLIBC_TUNABLES");
    if (tunables.contains("glibc.malloc.arena_max"))
        return;
    g_userTunables = qEnvironmentVariableIsSet("GLIBC_TUNABLES") ? std::optional(tunables) : std::nullopt;
    g_tunablesChanged = true;
    qputenv("GLIBC_TUNABLES", (tunables.isEmpty() ? QByteArray() : tunables + ':') + "glibc.malloc.arena_max=1");
}

void HandBackEnvironment()
{
    if (!std::exchange(g_tunablesChanged, false))
        return;
    if (g_userTunables)
        qputenv("GLIBC_TUNABLES", *g_userTunables);
    else
        qunsetenv("GLIBC_TUNABLES");
}

QWebEngineProfile* NewProfile()
{
    PrepareEngine();
    // Before the engine starts (the sandbox's processes start with it) and before the page.
    LendEnvironment();
    RegisterPlayerScheme();
    return new QWebEngineProfile();  // off the record: nothing is written to disk
}

}  // namespace flashocx
