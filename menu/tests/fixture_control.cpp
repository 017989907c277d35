// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in control library for the launcher's window tests: it registers itself like the real
// one and gives a plain widget as its control, recording the movies it is asked to play and
// sending the commands a test asks it to and failing to play when a test asks it to.
#include <QLabel>

#include <string>
#include <utility>

#include "menu/core/classreg.h"
#include "menu/core/registration.h"
#include "menu/flash_interface.h"

namespace {

std::string g_lastMovie;
std::function<void(const QString&, const QString&)> g_handler;
std::function<void(const QString&)> g_errorHandler;
std::function<void(const QString&)> g_stoppedHandler;
int g_restarts = 0;
std::string g_loadFailure;  // when set, the next movie fails at once with this reason

class FixtureControl : public menu::IShockwaveFlash {
public:
    FixtureControl() : label_(new QLabel(QStringLiteral("movie"))) {}
    ~FixtureControl() override { delete label_; }
    QWidget* Widget() override { return label_; }
    void LoadMovie(int layer, const QString& url) override
    {
        g_lastMovie = std::to_string(layer) + " " + url.toStdString();
        if (!g_loadFailure.empty() && g_errorHandler)
            g_errorHandler(QString::fromStdString(std::exchange(g_loadFailure, std::string())));
    }
    void SetFSCommandHandler(std::function<void(const QString&, const QString&)> handler) override
    {
        g_handler = std::move(handler);
    }
    void SetErrorHandler(std::function<void(const QString&)> handler) override { g_errorHandler = std::move(handler); }
    void SetStoppedHandler(std::function<void(const QString&)> handler) override { g_stoppedHandler = std::move(handler); }
    void Restart() override { ++g_restarts; }
    bool CanRestart() const override { return true; }
    void SetLinkHandler(std::function<void(const QUrl&)>) override {}

private:
    QLabel* label_;
};

}  // namespace

namespace {
std::string g_registrationError;
}

// As the real control: a failure gives a negative status and says why.
extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer()
{
    g_registrationError.clear();
    try {
        menu::RegisterLibraryOf(menu::kShockwaveFlashClassId, reinterpret_cast<const void*>(&DllRegisterServer));
        return 0;
    } catch (const std::exception& e) {
        g_registrationError = e.what();
        return menu::kRegistrationFailed;
    }
}

extern "C" __attribute__((visibility("default"))) const char* KorvaneRegistrationError()
{
    return g_registrationError.c_str();
}

extern "C" __attribute__((visibility("default"))) menu::IShockwaveFlash* KorvaneCreateShockwaveFlash()
{
    return new FixtureControl();
}

extern "C" __attribute__((visibility("default"))) const char* KorvaneFixtureLastMovie()
{
    return g_lastMovie.c_str();
}

extern "C" __attribute__((visibility("default"))) void KorvaneFixtureSend(const char* command, const char* args)
{
    if (g_handler)
        g_handler(QString::fromUtf8(command), QString::fromUtf8(args));
}

// The next movie fails while it is being loaded, with this reason.
extern "C" __attribute__((visibility("default"))) void KorvaneFixtureFailNextLoad(const char* reason)
{
    g_loadFailure = reason;
}

// The movie that plays fails now, as a player finding a fault later would report it.
extern "C" __attribute__((visibility("default"))) void KorvaneFixtureFail(const char* reason)
{
    if (g_errorHandler)
        g_errorHandler(QString::fromUtf8(reason));
}

// The player stops, as an engine that ended would.
extern "C" __attribute__((visibility("default"))) void KorvaneFixtureStop()
{
    if (g_stoppedHandler)
        g_stoppedHandler(QStringLiteral("stopped by the test"));
}

// How many times the launcher restarted the player.
extern "C" __attribute__((visibility("default"))) int KorvaneFixtureRestarts()
{
    return g_restarts;
}
