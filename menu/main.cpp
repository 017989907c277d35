// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/main.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

#include "common/app/korvane_application.h"
#include "common/app/window_position.h"
#include "common/core/errors.h"
#include "menu/core/dispatch.h"
#include "menu/core/paths.h"
#include "menu/core/profile.h"
#include "menu/core/registration.h"
#include "menu/core/tovkLib.h"
#include "menu/screen_pixels.h"
#include "menu/shell.h"

namespace menu {

Q_LOGGING_CATEGORY(lcMenu, "korvane.menu")

namespace {

struct TProgramStart {
    std::vector<std::string> arguments;
    std::string earlierStops;
};

TProgramStart& ProgramStart()
{
    static TProgramStart start;
    return start;
}

// The path lives in a function-local static, built at first use, and is handed out by reference so
// that SetProgramPath can assign through it. Empty means that no override is set.
QString& ProgramPathOverride()
{
    static QString path;
    return path;
}

std::string Std(const QString& s)
{
    return s.toStdString();
}

// What an error that escaped says, for the log.
QString ErrorText(const std::exception_ptr& error)
{
    // An exception_ptr can only be looked into by rethrowing it, and it must not be null here.
    // Both branches return, so nothing leaves this function except what building the text itself
    // might throw.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("an error that is no std::exception");
    }
}

}  // namespace

// Setting an empty path removes the override and brings back the path of the running executable.
QString TfmMain::ProgramPath()
{
    return ProgramPathOverride().isEmpty() ? QCoreApplication::applicationFilePath() : ProgramPathOverride();
}

void TfmMain::SetProgramPath(const QString& path)
{
    ProgramPathOverride() = path;
}

void TfmMain::SetProgramStart(std::vector<std::string> arguments, std::string earlierStops)
{
    ProgramStart() = {std::move(arguments), std::move(earlierStops)};
}

namespace {

// The window is a frame to screen readers, named by its caption, as a main window is; placed in
// device pixels, as the movie's buttons in it are.
class AccessibleWindow : public QAccessibleWidget {
public:
    explicit AccessibleWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
    QRect rect() const override { return DevicePixels(QAccessibleWidget::rect(), widget()->windowHandle()); }
};

}  // namespace

// CustomizeWindowHint switches off the default title bar hints, so the window gets just the title,
// system menu and close button named here, with no minimise or maximise button.
TfmMain::TfmMain()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint)
{
    InstallAccessibleFactory<TfmMain, AccessibleWindow>();
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Menu"));
    setFixedSize(688, 453);
    Button1 = new QPushButton(QStringLiteral("Installation"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(280, 184, 137, 25);
    Button1->setAutoDefault(false);
    // Qt does not support exceptions that leave a slot, so the handler runs inside Guarded, as do
    // the timer and FSCommand handlers.
    connect(Button1, &QPushButton::clicked, this, [this] { korvane::Guarded([this] { Button1Click(); }); });
    // A zero interval fires once the event loop has handled what is waiting. Starting the timer
    // while it is already running merely restarts it, so a command that queues five programs still
    // causes one timeout; StartNext starts it again for the rest.
    startTimer_.setSingleShot(true);
    startTimer_.setInterval(0);
    connect(&startTimer_, &QTimer::timeout, this, [this] { korvane::Guarded([this] { StartNext(); }); });
    korvane::Guarded([this] { FormCreate(); });
}

void TfmMain::FormCreate()
{
    const std::string program = Std(ProgramPath());
    const std::string folder = ExtractFilePath(program);
    const std::string controlFile = folder + "Flash.ocx";
    if (!FileExists(controlFile)) {
        korvane::Application().ShowMessage(QString::fromStdString(controlFile + " introuvable."));
        return;
    }
    const std::string movie = ChangeFileExt(program, ".swf");
    if (!FileExists(movie)) {
        korvane::Application().ShowMessage(QString::fromStdString(movie + " introuvable."));
        return;
    }

    // Why the last registration failed, once told: where the registry cannot be written (no home
    // folder, say), every attempt fails for the same cause, and saying it after each repair
    // message only buries the final one.
    std::string toldProblem;
    for (int attempt = 0; attempt < 3 && !FlashControl; ++attempt) {
        try {
            auto* control = new TShockwaveFlash(this);
            FlashControl = control;
            connect(control, &TShockwaveFlash::FSCommand, this, [this](const QString& command, const QString& args) {
                korvane::Guarded([&] { FlashFSCommand(command, args); });
            });
            connect(control, &TShockwaveFlash::MovieError, this, &TfmMain::MovieError);
            connect(control, &TShockwaveFlash::PlayerStopped, this, [this](const QString& detail) {
                korvane::Guarded([&] { PlayerStopped(detail); });
            });
        } catch (...) {
            // Whatever failed, the repair is the same.
            qCInfo(lcMenu).noquote() << "the Flash control cannot be created:" << ErrorText(std::current_exception());
            korvane::Application().ShowMessage(
                QStringLiteral("Flash player n'est pas installé correctement. Nous allons l'installer maintenant."));
            const std::string problem = RegisterControlLibrary(controlFile, true);
            if (problem != toldProblem)
                ReportRegistration(problem);
            toldProblem = problem;
        }
    }
    if (!FlashControl) {
        korvane::Application().ShowMessage(QStringLiteral(
            "L'installation du player flash à échoué. Veuillez l'installer manuellement avant de relancer l'application."));
        terminated_ = true;
        return;
    }

    const std::string settings = ChangeFileExt(program, ".ini");
    NoteSettingsFile(settings);
    setWindowTitle(QString::fromStdString(GetPrivateProfileString("Menu", "Caption", "", settings)));
    korvane::Application().SetTitle(windowTitle());

    QScreen* screen = nullptr;
    if (GetPrivateProfileString("Menu", "FullScreen", "0", settings) == "1") {
        screen = QGuiApplication::primaryScreen();
        if (!screen)
            qCWarning(lcMenu) << "no screen to cover: the window keeps its size";
    }
    if (screen) {
        fullScreen_ = true;
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        const QRect desktop = screen->virtualGeometry();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(desktop);
        setFixedSize(desktop.size());
    } else {
        // The room the screen the window opens on has for its client area, in the same pixels
        // as the settings' sizes (at 200 % a 1080-line screen has 540 of them): a larger window
        // would reach past the screen, its lower part out of reach, and the movie scales to any
        // size.
        TClientSize room;
        if (const QScreen* primary = QGuiApplication::primaryScreen()) {
            const QSize available = primary->availableGeometry().size();
            room = {available.width(), available.height()};
        }
        const TClientSize client = WindowClientSize(GetPrivateProfileInt("Menu", "Width", kDefaultClientWidth, settings),
                                                    GetPrivateProfileInt("Menu", "Heght", kDefaultClientHeight, settings),
                                                    room);
        setFixedSize(client.width, client.height);
    }

    FlashControl->setGeometry(rect());
    FlashControl->raise();
    // The button lies under the movie, unseen: the keyboard, and with it a screen reader, go
    // to the movie's buttons.
    Button1->setFocusPolicy(Qt::NoFocus);
    FlashControl->setFocus();
    FlashControl->LoadMovie(0, QString::fromStdString(movie));
    if (!ProgramStart().earlierStops.empty()) {
        // Started anew for a player whose engine was lost: told now, once the window is there.
        restarts_.Restore(ProgramStart().earlierStops);
        QTimer::singleShot(0, this, [this] { korvane::Guarded([this] { ShowNotice(QString::fromUtf8(kPlayerRestarting)); }); });
    }
}

void TfmMain::Button1Click()
{
    ReportRegistration(RegisterControlLibrary(ExtractFilePath(Std(ProgramPath())) + "Flash.ocx", true));
}

void TfmMain::ReportRegistration(const std::string& problem)
{
    // Without it the user sees only the repair box again, or nothing at all.
    if (!problem.empty())
        korvane::Application().ShowException(
            korvane::Exception("L'enregistrement du lecteur Flash a échoué : " + problem));
}

void TfmMain::NoteSettingsFile(const std::string& settings)
{
    if (settingsNoted_)
        return;
    std::string bytes, problem;
    if (!ReadSettingsFile(settings, bytes, &problem)) {
        settingsNoted_ = true;
        qCWarning(lcMenu).noquote() << "settings file" << QString::fromStdString(settings) << QString::fromStdString(problem)
                                    << "- the defaults apply";
        // A file that is there but cannot be read would otherwise pass for an empty one: every
        // button would say "Non trouvé" and nothing would say why.
        const std::string told = SettingsFileProblemText(settings);
        if (!told.empty())
            korvane::Application().ShowMessage(QString::fromStdString(told));
    }
}

void TfmMain::MovieError(const QString& message)
{
    // Reported as an error that escaped the loading of the movie would be; the window stays.
    qCWarning(lcMenu).noquote() << message;
    korvane::ReportHandlerError(std::make_exception_ptr(korvane::Exception(message.toStdString())));
}

void TfmMain::FlashFSCommand(const QString& command, const QString& args)
{
    qCInfo(lcMenu).noquote() << "FSCommand:" << command << args;
    const std::string settings = ChangeFileExt(Std(ProgramPath()), ".ini");
    if (!IsPlayerCommand(Std(command)))
        NoteSettingsFile(settings);
    const TCommandPlan plan = DispatchCommand(settings, ExtractFilePath(Std(ProgramPath())), Std(command));
    if (plan.dropped > 0)
        qCWarning(lcMenu).noquote() << "command" << command << "lists more than" << kFieldSlots
                                    << "actions; the" << plan.dropped << "after them were ignored";
    for (const TCommandAction& action : plan.actions) {
        switch (action.kind) {
        case TCommandAction::TKind::Start:
            QueueStart(action.file, action.folder);
            break;
        case TCommandAction::TKind::Close:
            QueueClose();
            break;
        case TCommandAction::TKind::ShowMessage:
            // A movie may send the same command over and over: a box that held up the window
            // would trap the user behind one box after another.
            ShowNotice(QString::fromStdString(action.text));
            break;
        }
    }
}

void TfmMain::ShowNotice(const QString& text)
{
    QPointer<QMessageBox>& open = notices_[text];
    if (open) {
        qCInfo(lcMenu).noquote() << "still shown:" << text;
        return;
    }
    open = korvane::Application().ShowNotice(text, this);
}

void TfmMain::PlayerStopped(const QString& detail)
{
    qCInfo(lcMenu).noquote() << "the player stopped:" << detail;
    if (GaveUp())
        return;
    if (restarts_.Stopped(TPlayerRestarts::TClock::now()) == TPlayerRestarts::TAnswer::GiveUp) {
        GiveUp();
        return;
    }
    if (!FlashControl->CanRestart()) {
        if (!StartProgramAnew())
            GiveUp();
        return;
    }
    FlashControl->Restart();
    ShowNotice(QString::fromUtf8(kPlayerRestarting));
}

void TfmMain::GiveUp()
{
    qCWarning(lcMenu) << "the player stopped" << TPlayerRestarts::kStopsToGiveUp << "times in"
                      << TPlayerRestarts::kWindow.count() << "s: it is not restarted again";
    // The dead player goes, and the designed button under it stays hidden: the window says what
    // happened and how to close it, which a window without a border (full screen) needs.
    FlashControl->hide();
    Button1->hide();
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PlayerStopped"));
    auto* layout = new QVBoxLayout(panel);
    stoppedText_ = new QLabel(QString::fromUtf8(kPlayerGaveUp), panel);
    stoppedText_->setWordWrap(true);
    stoppedText_->setAlignment(Qt::AlignCenter);
    auto* closeButton = new QPushButton(QStringLiteral("Fermer"), panel);
    closeButton->setObjectName(QStringLiteral("BtnFermer"));
    connect(closeButton, &QPushButton::clicked, this, [this] { korvane::Guarded([this] { close(); }); });
    layout->addStretch();
    layout->addWidget(stoppedText_);
    layout->addWidget(closeButton, 0, Qt::AlignCenter);
    layout->addStretch();
    panel->setGeometry(rect());
    panel->show();
    closeButton->setFocus();
    ShowNotice(QString::fromUtf8(kPlayerGaveUp));
}

bool TfmMain::StartProgramAnew()
{
    const TProgramStart& start = ProgramStart();
    if (start.arguments.empty()) {
        qCWarning(lcMenu) << "the engine is lost and the program cannot be started anew: its arguments are unknown";
        return false;
    }
    qCWarning(lcMenu) << "the engine is lost: the program starts anew";
    std::vector<std::string> environment = UserEnvironment();
    environment.push_back(std::string(kPlayerStopsVariable) + "=" + restarts_.Saved());
    std::vector<char*> argv, envp;
    for (const std::string& argument : start.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    // The same program file, whatever its path now says.
    ::execve("/proc/self/exe", argv.data(), envp.data());
    qCWarning(lcMenu).noquote() << "the program cannot be started anew:" << std::strerror(errno);
    return false;
}

void TfmMain::moveEvent(QMoveEvent* event)
{
    korvane::Guarded([&] {
        // The window manager's frame is known once it has framed the window: a window that fit
        // the screen's room with its client area alone is reduced by the frame too, once.
        const QRect frame = frameGeometry();
        const QScreen* screen = this->screen();
        if (fullScreen_ || frameFitted_ || !screen || frame.size() == size())
            return;
        frameFitted_ = true;
        const QSize available = screen->availableGeometry().size() - (frame.size() - size());
        const TClientSize client = WindowClientSize(width(), height(), {available.width(), available.height()});
        if (client.width < width() || client.height < height()) {
            setFixedSize(client.width, client.height);
            korvane::CentreOnScreen(this);
        }
    });
    QWidget::moveEvent(event);
}

void TfmMain::keyPressEvent(QKeyEvent* event)
{
    korvane::Guarded([&] {
        if (GaveUp() && event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    });
}

void TfmMain::QueueStart(const std::string& file, const std::string& folder)
{
    starts_.push_back({file, folder});
    startTimer_.start();
}

// The close is a flag, not an entry in the queue, so its place in the command does not matter:
// start A, exit, start B runs A, then B, then closes. The timer is needed even when no start is
// queued.
void TfmMain::QueueClose()
{
    // The window closes once the command is handled and the actions after "exit" have run.
    closeRequested_ = true;
    startTimer_.start();
}

void TfmMain::StartNext()
{
    // One start per turn of the event loop: starting a program waits for it to be under way, and
    // a long list must not freeze the window meanwhile.
    if (!starts_.empty()) {
        // The entry leaves the queue and the timer is started again before the program runs, so if
        // ShellExecute throws, this entry is not retried and the others still get their turn.
        const PendingStart next = std::move(starts_.front());
        starts_.pop_front();
        if (!starts_.empty())
            startTimer_.start();
        ShellExecute(next.file, next.folder);
    }
    // Checked after the start, so the close shares the turn of the last one: with A and B queued,
    // the first turn starts A, the second starts B and closes.
    if (starts_.empty() && closeRequested_) {
        closeRequested_ = false;
        close();
    }
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    if (!starts_.empty()) {
        qCInfo(lcMenu) << "closing:" << starts_.size() << "programs and documents not started";
        starts_.clear();
    }
    closeRequested_ = false;
    startTimer_.stop();
    // The window's boxes go with it: left open, they would keep the program running.
    for (auto& [text, box] : notices_) {
        if (box)
            box->close();
    }
    notices_.clear();
    QWidget::closeEvent(event);
}

void TfmMain::resizeEvent(QResizeEvent* event)
{
    // The control fills the client area and follows its size.
    if (FlashControl)
        FlashControl->setGeometry(rect());
    if (QWidget* panel = findChild<QWidget*>(QStringLiteral("PlayerStopped"), Qt::FindDirectChildrenOnly))
        panel->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void TfmMain::showEvent(QShowEvent* event)
{
    // A window can be shown more than once; only the first time centres it, so a place the user
    // chose is kept. The full-screen window already has its geometry from FormCreate.
    if (!centred_ && !fullScreen_) {
        centred_ = true;
        korvane::CentreOnScreen(this);
    }
    QWidget::showEvent(event);
}

}  // namespace menu
