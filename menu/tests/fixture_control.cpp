// A stand-in control library for the launcher's window tests: it registers itself like the real
// one and gives a plain widget as its control, recording the movies it is asked to play and
// sending the commands a test asks it to.
#include <QLabel>

#include <string>

#include "classreg.h"
#include "flash_interface.h"

namespace {

std::string g_last_movie;
std::function<void(const QString&, const QString&)> g_handler;

class FixtureControl : public menu::IShockwaveFlash {
public:
    FixtureControl() : label_(new QLabel(QStringLiteral("movie"))) {}
    ~FixtureControl() override { delete label_; }
    QWidget* Widget() override { return label_; }
    void LoadMovie(int layer, const QString& url) override { g_last_movie = std::to_string(layer) + " " + url.toStdString(); }
    void SetFSCommandHandler(std::function<void(const QString&, const QString&)> handler) override
    {
        g_handler = std::move(handler);
    }

private:
    QLabel* label_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer()
{
    return menu::RegisterLibraryOf(menu::kShockwaveFlashClassId, reinterpret_cast<const void*>(&DllRegisterServer)) ? 0 : 1;
}

extern "C" __attribute__((visibility("default"))) menu::IShockwaveFlash* KorvaneCreateShockwaveFlash()
{
    return new FixtureControl();
}

extern "C" __attribute__((visibility("default"))) const char* KorvaneFixtureLastMovie()
{
    return g_last_movie.c_str();
}

extern "C" __attribute__((visibility("default"))) void KorvaneFixtureSend(const char* command, const char* args)
{
    if (g_handler)
        g_handler(QString::fromUtf8(command), QString::fromUtf8(args));
}
