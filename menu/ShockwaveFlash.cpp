#include "ShockwaveFlash.h"

#include <QVBoxLayout>

#include <dlfcn.h>

#include "classreg.h"
#include "errors.h"

namespace menu {

TShockwaveFlash::TShockwaveFlash(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FlashControl"));
    const std::string library = LookupClassLibrary(kShockwaveFlashClassId);
    if (library.empty())
        throw korvane::Exception("Classe non enregistrée");
    // The engine inside a control library cannot be unloaded once started: the library stays
    // loaded for the rest of the process.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* why = ::dlerror();
        throw korvane::Exception("Impossible de charger " + library + (why ? std::string(" : ") + why : std::string()));
    }
    auto create = reinterpret_cast<CreateControlFunction>(::dlsym(handle, kCreateControlEntry));
    if (!create) {
        ::dlclose(handle);
        throw korvane::Exception(library + " ne fournit pas le contrôle Flash");
    }
    control_.reset(create());
    ::dlclose(handle);  // RTLD_NODELETE keeps it
    if (!control_)
        throw korvane::Exception(library + " n'a pas pu créer le contrôle Flash");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control_->Widget());
    control_->SetFSCommandHandler(
        [this](const QString& command, const QString& args) { emit FSCommand(command, args); });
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
    control_->LoadMovie(layer, url);
}

}  // namespace menu
