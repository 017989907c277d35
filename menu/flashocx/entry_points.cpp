// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The control library's plain C entry points: registering and unregistering it, and making
// the control.

#include <QApplication>
#include <QCoreApplication>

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
    // reports it.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("le programme hôte n'a pas d'application à fenêtres (QApplication)");
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        throw std::runtime_error(
            "le programme hôte doit activer Qt::AA_ShareOpenGLContexts avant de créer son application");
    return new flashocx::FlashControl();
}
