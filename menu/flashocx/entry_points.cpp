// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The control library's plain C entry points: registering and unregistering it, and making
// the control.

#include <QApplication>
#include <QCoreApplication>
#include <QOpenGLContext>
#include <QVariant>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "menu/core/classreg.h"
#include "menu/core/registration.h"
#include "menu/flashocx/FlashControl.h"
#include "menu/flashocx/engine.h"

namespace {

// Why the last registration call failed, for the host (KorvaneRegistrationError).
std::string g_registrationError;

// The entry points are plain C: what goes wrong is said on the log, in the status code and
// through KorvaneRegistrationError, never thrown at the caller.
template <class Action>
std::int32_t RegistrationStatus(const char* entry, Action&& action) noexcept
{
    g_registrationError.clear();
    try {
        action();
        return 0;
    } catch (const std::exception& e) {
        qCWarning(flashocx::lcFlash).noquote() << entry << "failed:" << QString::fromStdString(e.what());
        try {
            g_registrationError = e.what();
        } catch (...) {
        }
    } catch (...) {
        qCWarning(flashocx::lcFlash).noquote() << entry << "failed";
    }
    return menu::kRegistrationFailed;
}

// Whether the host's application was prepared for the web engine when this library came in: a
// shared OpenGL context exists from the start only where Qt::AA_ShareOpenGLContexts was set
// before the application was made. Kept on the application, so that a second copy of the library
// (loaded from another folder, after the engine's library is in) reads what the first one saw.
const char* const kHostPrepared = "korvane.flash.hostPrepared";

// Runs as the library is loaded, before the libraries it brings in: it is linked with
// -z initfirst, which has the dynamic linker run its initialisation first. Since Qt 6.8 the web
// engine's library, loaded into an application that has no shared context, makes one and turns
// the attribute on by itself, so that afterwards an unprepared application looks prepared. Only
// what is already in the process is used here: the host's Qt, whose state is plain data. An
// application made after the library is loaded gets its shared context from the engine's own
// start-up routine, as a program linked with the engine does: nothing to note then.
__attribute__((constructor)) void NoteHostApplication()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && !app->property(kHostPrepared).isValid())
        app->setProperty(kHostPrepared, QOpenGLContext::globalShareContext() != nullptr);
}

bool HostPrepared()
{
    const QVariant noted = qApp->property(kHostPrepared);
    return QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts) && (!noted.isValid() || noted.toBool());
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
    return g_registrationError.c_str();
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
    // reports it. Whether it was set in time is what the library saw as it came in: by now the
    // engine may have turned it on itself.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("le programme hôte n'a pas d'application à fenêtres (QApplication)");
    if (!HostPrepared())
        throw std::runtime_error(
            "le programme hôte doit activer Qt::AA_ShareOpenGLContexts avant de créer son application");
    return new flashocx::FlashControl();
}
