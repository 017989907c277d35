// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/ShockwaveFlash.h"

#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

#include <dlfcn.h>

#include <utility>

#include "common/core/errors.h"
#include "menu/core/classreg.h"
#include "menu/core/registration.h"
#include "menu/shell.h"

namespace menu {

TShockwaveFlash::TShockwaveFlash(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FlashControl"));
    const std::string library = LookupClassLibrary(kShockwaveFlashClassId);
    if (library.empty())
        throw korvane::Exception("Classe non enregistrée");
    {
        // Loading the library runs its start-up code, and creating the control runs its own:
        // neither may change the floating-point environment of the program.
        const LibraryFloatingPoint libraryFp;
        // The engine inside a control library cannot be unloaded once started: the library stays
        // loaded for the rest of the process (so its error types stay valid too).
        void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle) {
            const char* why = ::dlerror();
            throw korvane::Exception("Impossible de charger " + library + (why ? std::string(" : ") + why : std::string()));
        }
        auto create = reinterpret_cast<CreateControlFunction>(::dlsym(handle, kCreateControlEntry));
        ::dlclose(handle);  // RTLD_NODELETE keeps it
        if (!create)
            throw korvane::Exception(library + " ne fournit pas le contrôle Flash");
        try {
            control_.reset(create());
        } catch (const std::exception& e) {
            throw korvane::Exception(library + " n'a pas pu créer le contrôle Flash : " + e.what());
        } catch (...) {
            throw korvane::Exception(library + " n'a pas pu créer le contrôle Flash");
        }
    }
    if (!control_)
        throw korvane::Exception(library + " n'a pas pu créer le contrôle Flash");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control_->Widget());
    // The keyboard goes to the movie.
    setFocusProxy(control_->Widget());
    control_->SetFSCommandHandler(
        [this](const QString& command, const QString& args) { emit FSCommand(command, args); });
    control_->SetErrorHandler([this](const QString& reason) { ControlError(reason); });
    control_->SetStoppedHandler([this](const QString& detail) { emit PlayerStopped(detail); });
    // A browser the movie's link starts gets the user's environment, as the menu's programs do.
    control_->SetLinkHandler([](const QUrl& address) { OpenOnDesktop(address.toString(QUrl::FullyEncoded).toStdString()); });
    // While the player is stopped or starting again its view may draw nothing: the window's own
    // controls under it must not show through.
    setAutoFillBackground(true);
}

TShockwaveFlash::~TShockwaveFlash()
{
    // The control's view is our child: take it back before the control deletes it.
    if (control_ && control_->Widget())
        control_->Widget()->setParent(nullptr);
    control_.reset();
}

void TShockwaveFlash::LoadMovie(int layer, const QString& url)
{
    movie_ = url;
    loadError_.clear();
    loading_ = true;
    {
        const LibraryFloatingPoint libraryFp;
        control_->LoadMovie(layer, url);
    }
    loading_ = false;
    if (!loadError_.isEmpty())
        throw korvane::Exception(std::exchange(loadError_, QString()).toStdString());
}

void TShockwaveFlash::Restart()
{
    const LibraryFloatingPoint libraryFp;
    control_->Restart();
}

void TShockwaveFlash::ControlError(const QString& reason)
{
    // The file's name, not its whole path: the user knows the movie by its name.
    const QString name = QFileInfo(movie_.startsWith(QLatin1String("file:")) ? QUrl(movie_).toLocalFile() : movie_).fileName();
    const QString message = QStringLiteral("Erreur lors du chargement de l'animation %1 : %2").arg(name, reason);
    if (loading_)
        loadError_ = message;
    else
        emit MovieError(message);
}

}  // namespace menu
