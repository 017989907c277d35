#include "main.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

#include "application.h"
#include "dispatch.h"
#include "paths.h"
#include "profile.h"
#include "registration.h"
#include "shell.h"
#include "tovkLib.h"
#include "widgets.h"

namespace menu {

Q_LOGGING_CATEGORY(lcMenu, "korvane.menu")

namespace {

QString& ProgramPathOverride()
{
    static QString path;
    return path;
}

std::string Std(const QString& s)
{
    return s.toStdString();
}

}  // namespace

QString TfmMain::ProgramPath()
{
    return ProgramPathOverride().isEmpty() ? QCoreApplication::applicationFilePath() : ProgramPathOverride();
}

void TfmMain::SetProgramPath(const QString& path)
{
    ProgramPathOverride() = path;
}

TfmMain::TfmMain()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Menu"));
    setFixedSize(688, 453);
    Button1 = new QPushButton(QStringLiteral("Installation"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(280, 184, 137, 25);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { calcframe::Guarded([this] { Button1Click(); }); });
    calcframe::Guarded([this] { FormCreate(); });
}

void TfmMain::FormCreate()
{
    const std::string program = Std(ProgramPath());
    const std::string folder = ExtractFilePath(program);
    const std::string control_file = folder + "Flash.ocx";
    if (!FileExists(control_file)) {
        calcframe::Application().ShowMessage(QString::fromStdString(control_file + " introuvable."));
        return;
    }
    const std::string movie = ChangeFileExt(program, ".swf");
    if (!FileExists(movie)) {
        calcframe::Application().ShowMessage(QString::fromStdString(movie + " introuvable."));
        return;
    }

    for (int attempt = 0; attempt < 3 && !FlashControl; ++attempt) {
        try {
            auto* control = new TShockwaveFlash(this);
            FlashControl = control;
            connect(control, &TShockwaveFlash::FSCommand, this, [this](const QString& command, const QString& args) {
                calcframe::Guarded([&] { FlashFSCommand(command, args); });
            });
        } catch (const std::exception& e) {
            qCInfo(lcMenu) << "the Flash control cannot be created:" << e.what();
            calcframe::Application().ShowMessage(
                QStringLiteral("Flash player n'est pas installé correctement. Nous allons l'installer maintenant."));
            RegisterControlLibrary(control_file, true);
        }
    }
    if (!FlashControl) {
        calcframe::Application().ShowMessage(QStringLiteral(
            "L'installation du player flash à échoué. Veuillez l'installer manuellement avant de relancer l'application."));
        terminated_ = true;
        return;
    }

    const std::string settings = ChangeFileExt(program, ".ini");
    setWindowTitle(QString::fromStdString(GetPrivateProfileString("Menu", "Caption", "", settings)));
    calcframe::Application().SetTitle(windowTitle());

    if (GetPrivateProfileString("Menu", "FullScreen", "0", settings) == "1") {
        full_screen_ = true;
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(desktop);
        setFixedSize(desktop.size());
    } else {
        const int width = GetPrivateProfileInt("Menu", "Width", 800, settings);
        const int height = GetPrivateProfileInt("Menu", "Heght", 600, settings);
        setFixedSize(std::max(width, 0), std::max(height, 0));
    }

    FlashControl->setGeometry(rect());
    FlashControl->raise();
    FlashControl->LoadMovie(0, QString::fromStdString(movie));
}

void TfmMain::Button1Click()
{
    RegisterControlLibrary(ExtractFilePath(Std(ProgramPath())) + "Flash.ocx", true);
}

namespace {

// The window's side of a command from the movie.
class TWindowCommandHost : public TCommandHost {
public:
    explicit TWindowCommandHost(TfmMain& window) : window_(window) {}

    void Close() override
    {
        // The window closes once the handler has returned; the actions after "exit" still run.
        QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
    }
    void Start(const std::string& file, const std::string& folder) override { ShellExecute(file, folder); }
    void ShowMessage(const std::string& text) override
    {
        calcframe::Application().ShowMessage(QString::fromStdString(text));
    }
    void ActionsDropped(const std::string& command, std::size_t count) override
    {
        qCWarning(lcMenu).noquote() << "command" << QString::fromStdString(command) << "lists more than"
                                    << kFieldSlots << "actions; the last" << count << "were ignored";
    }

private:
    TfmMain& window_;
};

}  // namespace

void TfmMain::FlashFSCommand(const QString& command, const QString& args)
{
    qCInfo(lcMenu).noquote() << "FSCommand:" << command << args;
    TWindowCommandHost host(*this);
    DispatchCommand(ChangeFileExt(Std(ProgramPath()), ".ini"), ExtractFilePath(Std(ProgramPath())), Std(command), host);
}

void TfmMain::resizeEvent(QResizeEvent* event)
{
    // The control fills the client area and follows its size.
    if (FlashControl)
        FlashControl->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void TfmMain::showEvent(QShowEvent* event)
{
    if (!centred_ && !full_screen_) {
        centred_ = true;
        calcframe::CentreOnScreen(this);
    }
    QWidget::showEvent(event);
}

}  // namespace menu
