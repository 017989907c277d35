// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The launcher's start-up, driven with stand-in control libraries (no web engine).
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/app/korvane_application.h"
#include "menu/core/classreg.h"
#include "menu/core/launcher_rules.h"
#include "menu/core/registration.h"
#include "menu/main.h"
#include "tests/support/launcher_folder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/switch_rows.h"

using korvane::Application;

namespace {

// A Qt message handler is a plain function without a context pointer, so the captured lines have
// to live outside the test object. They pile up until someone clears them, which each capture does
// before it installs the handler.
QStringList g_log;

// Drops the severity and the context, so the tests can match only on the text. While it is
// installed nothing is passed on to the previous handler: captured messages do not appear in the
// test's output.
void CaptureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log << message;
}

}  // namespace

class MenuWindowTest : public QObject {
    Q_OBJECT

    korvane_test::MessageBoxRecorder messages_;
    std::unique_ptr<QTemporaryDir> dir_;
    QString app_;  // the program's folder, ending in "/"
    QTemporaryDir opener_;  // a stand-in for the desktop's opener, first on the path

    // Whatever the fixture, the copy is named Flash.ocx, the name the launcher looks for. As in
    // the other helpers, a failing QVERIFY records the failure but returns only from the helper;
    // the calling test goes on.
    void PlaceControl(const char* fixture)
    {
        // QFile::copy refuses to overwrite, so a test can place a control only once in its folder.
        QVERIFY(QFile::copy(QStringLiteral(KORVANE_FIXTURE_DIR "/") + fixture, app_ + "Flash.ocx"));
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        // Opening with WriteOnly truncates, so a second call replaces the file. It is closed and
        // flushed when the helper returns, before the launcher can read it.
        QFile f(app_ + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    void WriteProgram(const QString& name)
    {
        // The record goes beside the program's folder, not into it. All programs of one test share
        // it, which is how Started() sees them together.
        QVERIFY(korvane_test::WriteRecordingProgram(app_ + name, dir_->filePath(QStringLiteral("started.txt"))));
    }
    QStringList Started() const
    {
        QFile f(dir_->filePath(QStringLiteral("started.txt")));
        // No file yet means that no program has run so far, which is a normal answer and not a
        // failure: callers poll this method until the lines arrive.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        // The programs are separate processes and may write in any order. Sorting makes the result
        // comparable; the order of the starts has to be checked on the launcher's log instead.
        lines.sort();
        return lines;
    }
    // The launcher, running with the stand-in control, ready to receive commands.
    void StartWithControl(std::unique_ptr<menu::TfmMain>& form)
    {
        // The form comes back through the parameter because QVERIFY returns without a value on
        // failure, so it can be used only in a function returning void.
        PlaceControl("libkorvane_fixture_control.so");
        // Registered beforehand, the control is found at once. Without this step start-up would
        // first show the box announcing an installation, and tests that compare the whole list of
        // boxes would fail.
        menu::RegisterControlLibrary((app_ + "Flash.ocx").toStdString(), true);
        Write("menu.swf", "FWS");
        form = std::make_unique<menu::TfmMain>();
        QVERIFY(form->FlashControl);
        form->show();
    }
    // A function of the stand-in control. The library stays loaded, as the launcher keeps it:
    // what a test sets in it before the launcher starts is still there when the launcher
    // creates the control.
    template <class Function>
    Function Fixture(const char* name)
    {
        // For a library that is already loaded, dlopen returns the same instance and raises its
        // count. There is no matching dlclose, and that is what keeps the library and its state in
        // memory between the calls.
        void* library = ::dlopen((app_ + "Flash.ocx").toUtf8().constData(), RTLD_NOW);
        // Null stands for both a library that does not load and a name it does not export; callers
        // verify the pointer before calling it.
        return library ? reinterpret_cast<Function>(::dlsym(library, name)) : nullptr;
    }
    // The movie sends a command through the stand-in control.
    void Send(const QString& command)
    {
        const auto send = Fixture<void (*)(const char*, const char*)>("KorvaneFixtureSend");
        QVERIFY(send);
        // The temporary byte array lives until the end of this statement, so the pointer is valid
        // only during the call. The second argument, the command's parameters, is left empty.
        send(command.toUtf8().constData(), "");
    }
    // The launcher's log while it runs f.
    template <class F>
    QStringList LogOf(F&& f)
    {
        g_log.clear();
        // The handler is global to the process, so f must do all its waiting inside this call:
        // messages logged from the event loop after f returns are not captured.
        const QtMessageHandler previous = qInstallMessageHandler(CaptureLog);
        f();
        // Reached even when a check inside f fails, since QVERIFY and QCOMPARE in a lambda return
        // from the lambda only. The calling test then continues as well.
        qInstallMessageHandler(previous);
        // Returned by value: a later capture clears g_log without touching the list the caller
        // holds.
        return g_log;
    }

    // The documents handed to the desktop's opener, in order.
    QStringList Opened() const
    {
        QFile f(dir_->filePath(QStringLiteral("opened.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    template <class Function>
    Function FixtureFunction(const char* name)
    {
        return Fixture<Function>(name);
    }

private slots:
    void initTestCase()
    {
        Application().Initialize();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        // Documents go to the desktop's opener found on the path: this one records what it gets.
        QVERIFY(opener_.isValid());
        QFile opener(opener_.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$KORVANE_OPENED_RECORD\"\n");
        opener.close();
        QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", (opener_.path() + ":" + qEnvironmentVariable("PATH")).toUtf8());
    }
    void init()
    {
        messages_.boxes.clear();
        dir_ = std::make_unique<QTemporaryDir>();
        qputenv("KORVANE_OPENED_RECORD", dir_->filePath(QStringLiteral("opened.txt")).toUtf8());
        app_ = dir_->filePath(QStringLiteral("app/"));
        QDir().mkpath(app_);
        qputenv("XDG_CONFIG_HOME", dir_->filePath(QStringLiteral("config")).toUtf8());
        // An empty system registry: what this machine has registered must not count.
        qputenv("XDG_CONFIG_DIRS", dir_->filePath(QStringLiteral("system")).toUtf8());
        menu::TfmMain::SetProgramPath(app_ + "menu");
        Application().SetTitle(QStringLiteral("menu"));
    }

    void missingFilesStopStartUpWithTheBareWindow_data()
    {
        // The shared helper declares the columns "control" and "missing" that the test fetches.
        korvane_test::AddMissingFileRows();
    }
    void missingFilesStopStartUpWithTheBareWindow()
    {
        QFETCH(bool, control);
        QFETCH(QString, missing);
        // The movie is never written in this test. Without the control both files are therefore
        // absent, and still a single box naming one file is expected.
        if (control)
            PlaceControl("libkorvane_fixture_control.so");
        const QString cwd = QDir::currentPath();
        menu::TfmMain form;
        QCOMPARE(messages_.Texts(), QStringList{app_ + missing + " introuvable."});
        QCOMPARE(messages_.boxes[0].icon, QMessageBox::NoIcon);
        QCOMPARE(messages_.boxes[0].title, QStringLiteral("menu"));
        QVERIFY(!form.Terminated());
        QVERIFY(form.FlashControl == nullptr);
        // Title and size are those of the bare window. A launcher that got past the file checks
        // without a settings file would have an empty title and 800x600, so these values show that
        // the settings were not applied.
        QCOMPARE(form.windowTitle(), QStringLiteral("Menu"));
        QCOMPARE(form.size(), QSize(688, 453));
        QCOMPARE(form.Button1->text(), QStringLiteral("Installation"));
        QCOMPARE(form.Button1->geometry(), QRect(280, 184, 137, 25));
        // Start-up stopped before registering anything, even when the control file is there; only
        // the click below registers it.
        QVERIFY(menu::LookupClassLibrary(menu::kShockwaveFlashClassId).empty());

        // "Installation" registers what is there and leaves the directory alone; a control file
        // that is not there is said.
        form.show();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        // The box from start-up is still in the list. A successful registration adds none, hence 1
        // with the control; a failed one adds its error, hence 2 without.
        QCOMPARE(messages_.boxes.size(), control ? 1 : 2);
        if (!control) {
            QCOMPARE(messages_.boxes[1].icon, QMessageBox::Critical);
            // Only the beginning is compared, because the text after the last colon is the reason
            // given by the system's loader.
            QVERIFY2(messages_.boxes[1].text.startsWith("L'enregistrement du lecteur Flash a échoué : Impossible de charger " +
                                                       app_ + "Flash.ocx : "),
                     qPrintable(messages_.boxes[1].text));
        }
        QCOMPARE(QDir::currentPath(), cwd);
        QCOMPARE(menu::LookupClassLibrary(menu::kShockwaveFlashClassId).empty(), !control);
    }

    void aControlThatNeverRegistersEndsTheProgram()
    {
        PlaceControl("libkorvane_fixture_noentry.so");
        Write("menu.swf", "FWS");
        menu::TfmMain form;
        const QString repair = QStringLiteral("Flash player n'est pas installé correctement. Nous allons l'installer maintenant.");
        // A registration that does nothing says why, after the box that announced it; the same
        // cause is said once, not after every attempt.
        const QString cause = "L'enregistrement du lecteur Flash a échoué : " + app_ +
                              "Flash.ocx ne contient pas le point d'entrée DllRegisterServer.";
        QCOMPARE(messages_.Texts(), (QStringList{repair, cause, repair, repair,
                                       QStringLiteral("L'installation du player flash à échoué. Veuillez l'installer "
                                                      "manuellement avant de relancer l'application.")}));
        QCOMPARE(messages_.boxes[1].icon, QMessageBox::Critical);
        QVERIFY(form.Terminated());
        QVERIFY(form.FlashControl == nullptr);
    }

    // The real control in a program that did not prepare its application for the web engine
    // (this test's own): creating it fails with the reason, where the engine would crash.
    void theRealControlRefusesAnUnpreparedApplication()
    {
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        QVERIFY(QFile::copy(QStringLiteral(KORVANE_SUITE_BUILD_DIR "/Flash.ocx"), app_ + "Flash.ocx"));
        Write("menu.swf", "FWS");
        const QStringList log = LogOf([] {
            menu::TfmMain form;
            QVERIFY(form.Terminated());
            QVERIFY(form.FlashControl == nullptr);
        });
        const QString repair = QStringLiteral("Flash player n'est pas installé correctement. Nous allons l'installer maintenant.");
        QCOMPARE(messages_.Texts().mid(0, 3), (QStringList{repair, repair, repair}));
        // Not registered at the first attempt; registered, the control refuses the application at
        // each of the other two. Qt's own warning about the attribute, which the engine's library
        // gives as it loads up to Qt 6.8, is not what is counted: Qt 6.11's gives none.
        QVERIFY2(log.filter(QStringLiteral("Classe non enregistrée")).size() == 1, qPrintable(log.join('\n')));
        QVERIFY2(log.filter(QStringLiteral("le programme hôte doit activer Qt::AA_ShareOpenGLContexts avant de créer "
                                           "son application")).size() == 2,
                 qPrintable(log.join('\n')));
    }

    // No registry can be written (a configuration folder below a plain file, or no home folder
    // at all): the registration fails, and the user is told why once at start-up, between the
    // three repair messages and the final one, and again from "Installation".
    void anUnwritableConfigurationFolderIsTold_data()
    {
        QTest::addColumn<QByteArray>("xdgConfigHome");  // empty: unset
        QTest::addColumn<bool>("withHome");
        QTest::addColumn<QString>("why");
        QTest::newRow("a folder below a plain file")
            << QByteArray("fichier/config") << true
            << "Impossible de créer le dossier %1fichier/config : " + QString::fromLocal8Bit(std::strerror(ENOTDIR));
        QTest::newRow("no home folder") << QByteArray() << false
                                        << QStringLiteral("Dossier de configuration introuvable : ni XDG_CONFIG_HOME "
                                                          "ni HOME ne désignent un dossier");
    }
    void anUnwritableConfigurationFolderIsTold()
    {
        QFETCH(QByteArray, xdgConfigHome);
        QFETCH(bool, withHome);
        QFETCH(QString, why);
        PlaceControl("libkorvane_fixture_control.so");
        // Below a plain file: no folder can be made there, whoever runs the test.
        Write("fichier", "");
        const QByteArray home = qgetenv("HOME");
        if (xdgConfigHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", app_.toUtf8() + xdgConfigHome);
        if (!withHome)
            qunsetenv("HOME");
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
        const QString cause = "L'enregistrement du lecteur Flash a échoué : DllRegisterServer de " + app_ +
                              "Flash.ocx a échoué (code 0x80004005) : " + why.arg(app_) + ".";
        const QString repair = QStringLiteral("Flash player n'est pas installé correctement. Nous allons l'installer maintenant.");
        Write("menu.swf", "FWS");
        {
            menu::TfmMain form;
            QVERIFY(form.Terminated());
            QCOMPARE(messages_.Texts(), (QStringList{repair, cause, repair, repair,
                                                   QStringLiteral("L'installation du player flash à échoué. Veuillez "
                                                                  "l'installer manuellement avant de relancer "
                                                                  "l'application.")}));
        }
        messages_.boxes.clear();
        QVERIFY(QFile::remove(app_ + "menu.swf"));
        menu::TfmMain form;
        form.show();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(messages_.Texts(), (QStringList{app_ + "menu.swf introuvable.", cause}));
        // Each request of the user's is answered, the same cause or not.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(messages_.Texts(), (QStringList{app_ + "menu.swf introuvable.", cause, cause}));
    }

    // A library whose registration raises an error of its own type: the error is reported, the
    // launcher goes on with the bare window, and "Installation" reports it again.
    void aRegistrationThatRaisesIsReported()
    {
        PlaceControl("libkorvane_fixture_ownerror.so");
        Write("menu.swf", "FWS");
        const QString error = "Erreur dans DllRegisterServer de " + app_ + "Flash.ocx : enregistrement refusé.";
        menu::TfmMain form;
        // One announcement and one error: a raised error stops the attempts, where a registration
        // that merely fails is tried three times.
        QCOMPARE(messages_.Texts(), (QStringList{QStringLiteral("Flash player n'est pas installé correctement. Nous "
                                                               "allons l'installer maintenant."),
                                                error}));
        QCOMPARE(messages_.boxes[1].icon, QMessageBox::Critical);
        QVERIFY(!form.Terminated());
        QVERIFY(form.FlashControl == nullptr);
        form.show();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        // Two boxes from start-up and one from the click.
        QCOMPARE(messages_.Texts().size(), 3);
        QCOMPARE(messages_.Texts().last(), error);
    }

    void anUnregisteredControlIsRegisteredAndPlaysTheMovie()
    {
        PlaceControl("libkorvane_fixture_control.so");
        Write("menu.swf", "FWS");
        menu::TfmMain form;
        // A single announcement: the first attempt was enough, and success has no box of its own.
        QCOMPARE(messages_.Texts(), QStringList{QStringLiteral(
                              "Flash player n'est pas installé correctement. Nous allons l'installer maintenant.")});
        QVERIFY(!form.Terminated());
        QVERIFY(form.FlashControl != nullptr);
        QCOMPARE(QString::fromStdString(menu::LookupClassLibrary(menu::kShockwaveFlashClassId)), app_ + "Flash.ocx");
        QCOMPARE(form.FlashControl->geometry(), form.rect());

        // RTLD_NOLOAD returns a handle only if the library is already in memory, so this also
        // proves that the launcher loaded this very copy. The handle still counts as a reference
        // and is given back at the end.
        void* library = ::dlopen((app_ + "Flash.ocx").toUtf8().constData(), RTLD_NOW | RTLD_NOLOAD);
        QVERIFY(library);
        auto lastMovie = reinterpret_cast<const char* (*)()>(::dlsym(library, "KorvaneFixtureLastMovie"));
        auto send = reinterpret_cast<void (*)(const char*, const char*)>(::dlsym(library, "KorvaneFixtureSend"));
        QCOMPARE(QString::fromUtf8(lastMovie()), "0 " + app_ + "menu.swf");

        g_log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(CaptureLog);
        send("hello", "world");
        qInstallMessageHandler(previous);
        QVERIFY2(g_log.contains(QStringLiteral("FSCommand: hello world")), qPrintable(g_log.join('\n')));
        ::dlclose(library);
    }

    void aStaleRegistryEntryIsRepaired()
    {
        // The control was registered from a folder that is gone.
        menu::RegisterClassLibrary(menu::kShockwaveFlashClassId, (dir_->path() + "/old/Flash.ocx").toStdString());
        // The file is in the program's folder but the registry points elsewhere, so the launcher
        // has to notice that the registered path is of no use.
        PlaceControl("libkorvane_fixture_control.so");
        Write("menu.swf", "FWS");
        menu::TfmMain form;
        QCOMPARE(messages_.Texts(), QStringList{QStringLiteral(
                                       "Flash player n'est pas installé correctement. Nous allons l'installer maintenant.")});
        QVERIFY(form.FlashControl != nullptr);
        // The old entry was replaced, not kept beside the new one: the lookup now gives the
        // current folder.
        QCOMPARE(QString::fromStdString(menu::LookupClassLibrary(menu::kShockwaveFlashClassId)), app_ + "Flash.ocx");
    }

    void settingsOfTheMenuSection_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<QSize>("size");
        const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
        QTest::newRow("no settings file") << QByteArray() << "" << false << QSize(800, 600);
        QTest::newRow("window") << QByteArray("[Menu]\nCaption=Bienvenue\nWidth=640\nHeght=480\n") << "Bienvenue" << false
                                << QSize(640, 480);
        QTest::newRow("hex width, Height is not Heght")
            << QByteArray("[menu]\r\nWIDTH=0x400\r\nHeight=700\r\n") << "" << false << QSize(1024, 600);
        QTest::newRow("width not a number") << QByteArray("[Menu]\nWidth=abc\n") << "" << false << QSize(800, 600);
        // No window of no size: 0 or less takes the default. Larger than the screen's room: the
        // window with its frame fills that room (-1 below).
        QTest::newRow("0 and less") << QByteArray("[Menu]\nWidth=0\nHeght=-5\n") << "" << false << QSize(800, 600);
        QTest::newRow("larger than the screen")
            << QByteArray("[Menu]\nWidth=100000\nHeght=700\n") << "" << false << QSize(-1, 700);
        QTest::newRow("far larger than the screen")
            << QByteArray("[Menu]\nWidth=32767\nHeght=0x7FFFFFFF\n") << "" << false << QSize(-1, -1);
        QTest::newRow("full screen") << QByteArray("[Menu]\nCaption=Plein\nFullScreen=1\nWidth=640\n") << "Plein" << true
                                     << desktop;
        QTest::newRow("01 is not 1") << QByteArray("[Menu]\nFullScreen=01\n") << "" << false << QSize(800, 600);
        QTest::newRow("true is not 1") << QByteArray("[Menu]\nFullScreen=true\n") << "" << false << QSize(800, 600);
    }
    void settingsOfTheMenuSection()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, caption);
        QFETCH(bool, fullScreen);
        QFETCH(QSize, size);
        PlaceControl("libkorvane_fixture_control.so");
        menu::RegisterControlLibrary((app_ + "Flash.ocx").toStdString(), true);
        Write("menu.swf", "FWS");
        if (!ini.isNull())
            Write("menu.ini", ini);
        menu::TfmMain form;
        QVERIFY(messages_.boxes.isEmpty());
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(Application().Title(), caption);
        QCOMPARE(form.FullScreen(), fullScreen);
        QCOMPARE(bool(form.windowFlags() & Qt::FramelessWindowHint), fullScreen);
        form.show();
        const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
        const QSize frame = form.frameGeometry().size();
        QCOMPARE(size.width() < 0 ? frame.width() : form.width(), size.width() < 0 ? room.width() : size.width());
        QCOMPARE(size.height() < 0 ? frame.height() : form.height(), size.height() < 0 ? room.height() : size.height());
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(form.frameGeometry()) || fullScreen);
        if (fullScreen)
            QCOMPARE(form.geometry(), QGuiApplication::primaryScreen()->virtualGeometry());
        QCOMPARE(form.FlashControl->geometry(), form.rect());
    }
    void commandsRunTheActionsOfTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("commands");  // the section "Command"; null: no settings file
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("started");  // name|working folder|argument count, in order
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QStringList>("messages");
        const QStringList a{"a.exe|app|0"};
        QTest::newRow("showmenu is the player's") << QByteArray("showmenu=a.exe") << "showmenu" << QStringList()
                                                 << QStringList() << false << QStringList();
        QTest::newRow("ShowMenu is looked up") << QByteArray("showmenu=a.exe") << "ShowMenu" << a << QStringList()
                                               << false << QStringList();
        QTest::newRow("allowscale") << QByteArray() << "allowscale" << QStringList() << QStringList() << false
                                    << QStringList();
        QTest::newRow("fullscreen") << QByteArray("fullscreen=exit") << "fullscreen" << QStringList()
                                    << QStringList() << false << QStringList();
        QTest::newRow("a program, then exit") << QByteArray("go=a.exe|exit") << "go" << a << QStringList() << true
                                              << QStringList();
        QTest::newRow("exit, then a program") << QByteArray("go=exit|a.exe") << "go" << a << QStringList() << true
                                              << QStringList();
        QTest::newRow("exit alone") << QByteArray("quitter=exit") << "quitter" << QStringList() << QStringList()
                                    << true << QStringList();
        QTest::newRow("EXIT is a file") << QByteArray("go=EXIT") << "go" << QStringList{"EXIT|app|0"}
                                        << QStringList() << false << QStringList();
        QTest::newRow("one separator") << QByteArray("go=|") << "go" << QStringList() << QStringList() << false
                                       << QStringList{"Non trouvé : go"};
        QTest::newRow("two separators") << QByteArray("go=||") << "go" << QStringList() << QStringList() << false
                                        << QStringList{"Non trouvé : go"};
        QTest::newRow("trailing separator") << QByteArray("go=prog.exe|") << "go" << QStringList{"prog.exe|app|0"}
                                            << QStringList() << false << QStringList();
        QTest::newRow("program and document") << QByteArray("go=prog.exe||doc.txt") << "go"
                                              << QStringList{"prog.exe|app|0"} << QStringList{"doc.txt"} << false
                                              << QStringList();
        QTest::newRow("sub-folder written with a backslash")
            << QByteArray("go=sub\\prog.exe") << "go" << QStringList{"prog.exe|app/sub|0"} << QStringList() << false
            << QStringList();
        QTest::newRow("leading blank kept") << QByteArray("go=a.exe| b.exe") << "go"
                                            << QStringList{"a.exe|app|0", " b.exe|app|0"} << QStringList() << false
                                            << QStringList();
        QTest::newRow("absolute path stays in the folder") << QByteArray("go=/a.exe") << "go" << a << QStringList()
                                                           << false << QStringList();
        QTest::newRow("missing program counts as done") << QByteArray("go=absent.exe") << "go" << QStringList()
                                                        << QStringList() << false << QStringList();
        QTest::newRow("accented command") << QByteArray("béton=a.exe") << "béton" << a << QStringList() << false
                                          << QStringList();
        QTest::newRow("command the file lacks") << QByteArray("go=a.exe") << "Béton" << QStringList()
                                                << QStringList() << false << QStringList{"Non trouvé : Béton"};
        QTest::newRow("no settings file") << QByteArray() << "go" << QStringList() << QStringList() << false
                                          << QStringList{"Non trouvé : go"};
        // Only 1001 actions fit: a.exe is the 1001st and runs, b.exe does not.
        QTest::newRow("more actions than fit") << "go=" + QByteArray(1000, '|') + "a.exe|b.exe" << "go" << a
                                               << QStringList() << false << QStringList();
    }
    void commandsRunTheActionsOfTheSettingsFile()
    {
        QFETCH(QByteArray, commands);
        QFETCH(QString, command);
        QFETCH(QStringList, started);
        QFETCH(QStringList, documents);
        QFETCH(bool, closed);
        QFETCH(QStringList, messages);
        for (const QString& program : QStringList{"a.exe", "b.exe", " b.exe", "prog.exe", "sub/prog.exe", "EXIT"})
            WriteProgram(program);
        Write("doc.txt", "notes");
        if (!commands.isNull())
            Write("menu.ini", "[Command]\r\n" + commands + "\r\n");
        std::unique_ptr<menu::TfmMain> form;
        StartWithControl(form);

        const QStringList log = LogOf([&] {
            Send(command);
            QTRY_COMPARE(form->PendingActions(), 0);
        });
        // What the launcher started, in order, and what each program saw.
        QStringList expected, expectedLog;
        for (QString line : started) {
            line.replace(QLatin1String("|app"), "|" + app_.chopped(1));
            const QStringList parts = line.split('|');
            expectedLog << "started: " + parts[1] + "/" + parts[0];
            expected << line;
        }
        QStringList startedLog = log.filter(QRegularExpression(QStringLiteral("^started: ")));
        for (QString& line : startedLog)
            line = QDir::cleanPath(line);  // "/a.exe" is appended to the folder as it stands
        QCOMPARE(startedLog, expectedLog);
        expected.sort();
        QTRY_COMPARE_WITH_TIMEOUT(Started(), expected, 10000);
        QStringList expectedDocuments;
        for (const QString& document : documents)
            expectedDocuments << app_ + document;
        QTRY_COMPARE_WITH_TIMEOUT(Opened(), expectedDocuments, 10000);
        QCOMPARE(form->isVisible(), !closed);
        QCOMPARE(messages_.Texts(), messages);
    }

    // Starting a program waits until it is under way: a command's programs are started one per
    // turn of the event loop, in order, so that a long list does not freeze the window; "exit"
    // closes it once they are all started.
    void startsLeaveTheEventLoopRunning()
    {
        const QStringList names{"p1.exe", "p2.exe", "p3.exe", "p4.exe", "p5.exe"};
        for (const QString& name : names)
            WriteProgram(name);
        Write("menu.ini", "[Command]\r\ngo=exit|" + names.join('|').toUtf8() + "\r\n");
        std::unique_ptr<menu::TfmMain> form;
        StartWithControl(form);
        int pendingAtTick = -1;
        const QStringList log = LogOf([&] {
            Send("go");
            // Also shows that Send returns with the work merely queued: no program is started
            // inside the call.
            QCOMPARE(form->PendingActions(), 6);  // five starts and the close, none done yet
            // Fires in a turn of the event loop and notes how much is left. With all the starts
            // done in a single turn it would see 0, and -1 would mean that it never ran; both fail
            // the check below.
            QTimer::singleShot(0, [&] { pendingAtTick = form->PendingActions(); });
            QTRY_COMPARE(form->PendingActions(), 0);
        });
        QVERIFY2(pendingAtTick > 0, "the event loop did not run between the starts");
        QStringList expectedLog;
        for (const QString& name : names)
            expectedLog << "started: " + app_ + name;
        QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^started: "))), expectedLog);
        QVERIFY(!form->isVisible());
        QTRY_COMPARE(Started().size(), names.size());
    }

    // The log counts the actions a command lost to the 1001-action limit; empty fields are none.
    void actionsBeyondTheLimitAreCountedOnTheLog_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QStringList>("warnings");
        // 1000 separators make 1000 empty fields. They use up places in the limit, so the a.exe
        // that follows is field 1001, the last one accepted.
        const QByteArray fill(1000, '|');
        // Beyond the limit lie b.exe, an empty field and exit, which makes 2 actions. As the exit
        // is among those ignored, the window must still be visible at the end.
        QTest::newRow("two actions beyond")
            << "go=" + fill + "a.exe|b.exe||exit" << QStringList{"command go lists more than 1001 actions; the 2 after them were ignored"};
        QTest::newRow("only empty fields beyond") << "go=" + fill + "a.exe|||" << QStringList();
    }
    void actionsBeyondTheLimitAreCountedOnTheLog()
    {
        QFETCH(QByteArray, value);
        QFETCH(QStringList, warnings);
        WriteProgram("a.exe");
        Write("menu.ini", "[Command]\n" + value + "\n");
        std::unique_ptr<menu::TfmMain> form;
        StartWithControl(form);
        const QStringList log = LogOf([&] {
            Send("go");
            QTRY_COMPARE(form->PendingActions(), 0);
        });
        QCOMPARE(log.filter(QStringLiteral("actions;")), warnings);
        QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^started: "))), QStringList{"started: " + app_ + "a.exe"});
        QVERIFY(form->isVisible());
        QTRY_COMPARE(Started().size(), 1);
    }

    // A movie the control cannot play is said in an error box, as an error while loading the
    // movie; the window stays, with the control.
    void aMovieThatCannotBePlayedIsReported_data()
    {
        korvane_test::AddSwitchRows("later", "found while loading", "found later by the player");
    }
    void aMovieThatCannotBePlayedIsReported()
    {
        QFETCH(bool, later);
        PlaceControl("libkorvane_fixture_control.so");
        menu::RegisterControlLibrary((app_ + "Flash.ocx").toStdString(), true);
        Write("menu.swf", "FWS");
        Write("menu.ini", "[Menu]\nCaption=Accueil\n");
        if (!later) {
            const auto failNext = Fixture<void (*)(const char*)>("KorvaneFixtureFailNextLoad");
            QVERIFY(failNext);
            // Armed before the form exists, because the movie is loaded while the form is being
            // constructed.
            failNext("ce n'est pas une animation Flash");
        }
        menu::TfmMain form;
        if (later) {
            // The other case: the movie loaded without complaint, and the player reports the
            // failure only once the window is up.
            form.show();
            const auto fail = Fixture<void (*)(const char*)>("KorvaneFixtureFail");
            QVERIFY(fail);
            fail("le lecteur Flash ne peut pas la lire");
        }
        const QString reason = later ? "le lecteur Flash ne peut pas la lire" : "ce n'est pas une animation Flash";
        // Both reasons are handed over without a full stop; the launcher adds it. The same
        // sentence is expected for an early and a late failure.
        QCOMPARE(messages_.Texts(), QStringList{"Erreur lors du chargement de l'animation menu.swf : " + reason + "."});
        QCOMPARE(messages_.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(messages_.boxes[0].title, QStringLiteral("Accueil"));
        QVERIFY(!form.Terminated());
        QVERIFY(form.FlashControl != nullptr);
        QCOMPARE(form.windowTitle(), QStringLiteral("Accueil"));
    }

    // A settings file that is there but cannot be read is told once at start, with the file and
    // the cause; a missing one gives the defaults without a box. Either way the defaults apply
    // and the administrator finds one note on the log, however many times the file is read. A
    // pipe is not waited on.
    void anUnusableSettingsFileGivesTheDefaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("note");   // on the log, after the file's path
        QTest::addColumn<QString>("cause");  // told to the user; none for a missing file
        QTest::newRow("missing") << "missing" << "missing" << QString();
        QTest::newRow("a folder") << "folder" << "is a folder" << "c'est un dossier";
        QTest::newRow("a pipe") << "pipe" << "is not a plain file" << "ce n'est pas un fichier ordinaire";
        QTest::newRow("no permission") << "unreadable" << "cannot be read: Permission denied" << "accès refusé";
    }
    void anUnusableSettingsFileGivesTheDefaults()
    {
        QFETCH(QString, kind);
        QFETCH(QString, note);
        QFETCH(QString, cause);
        const QString settings = app_ + "menu.ini";
        if (kind == "folder")
            QVERIFY(QDir().mkpath(settings));
        if (kind == "pipe")
            QCOMPARE(::mkfifo(settings.toUtf8().constData(), 0600), 0);
        if (kind == "unreadable") {
            if (::geteuid() == 0)
                QSKIP("root reads a file whatever its permissions");
            Write("menu.ini", "[Menu]\r\nWidth=300\r\n");
            QVERIFY(QFile::setPermissions(settings, QFile::WriteOwner));
        }
        std::unique_ptr<menu::TfmMain> form;
        const QStringList log = LogOf([&] {
            StartWithControl(form);
            Send("go");
            Send("go");
        });
        QCOMPARE(form->size(), QSize(800, 600));
        QStringList told{"Non trouvé : go", "Non trouvé : go"};
        if (!cause.isEmpty())
            told.prepend("Le fichier de paramètres " + settings + " ne peut pas être lu (" + cause +
                         ") : les paramètres par défaut s'appliquent.");
        QCOMPARE(messages_.Texts(), told);
        QCOMPARE(log.filter(QStringLiteral("settings file")), QStringList{"settings file " + settings + " " + note + " - the defaults apply"});
    }

    // A box for a command the settings lack holds nothing up: the window stays usable, the
    // same box is not stacked again while it is open, and closing the window closes it.
    void aCommandsBoxCannotTrapTheUser()
    {
        // Real boxes, not the recorder's.
        Application().SetPresenter(nullptr);
        const auto restore = qScopeGuard([this] {
            Application().SetPresenter([this](const korvane::TApplication::MessageBoxData& box) { messages_.boxes << box; });
        });
        std::unique_ptr<menu::TfmMain> form;
        StartWithControl(form);
        for (int i = 0; i < 5; ++i)
            Send("inconnu");
        Send("autre");
        const auto boxes = [&] {
            QStringList texts;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                    texts << box->text();
            }
            texts.sort();
            return texts;
        };
        QCOMPARE(boxes(), (QStringList{"Non trouvé : autre", "Non trouvé : inconnu"}));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(form->close());
        QVERIFY(!form->isVisible());
        QTRY_COMPARE(boxes(), QStringList());
    }

    // The player stops: it is restarted with a word to the user, twice; the third stop within a
    // minute leaves it stopped, the window saying so over neither the player nor the designed
    // button, and Escape, or the window's button, closes it. Also in full screen, without a border.
    void aPlayerThatStopsIsRestartedThenGivenUp_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("escape");  // closed with Escape, or with the window's button
        QTest::newRow("window, button") << false << false;
        QTest::newRow("full screen, Escape") << true << true;
        QTest::newRow("full screen, button") << true << false;
    }
    void aPlayerThatStopsIsRestartedThenGivenUp()
    {
        QFETCH(bool, fullScreen);
        QFETCH(bool, escape);
        if (fullScreen)
            Write("menu.ini", "[Menu]\r\nFullScreen=1\r\n");
        std::unique_ptr<menu::TfmMain> form;
        StartWithControl(form);
        const auto stop = FixtureFunction<void (*)()>("KorvaneFixtureStop");
        const auto restarts = FixtureFunction<int (*)()>("KorvaneFixtureRestarts");
        QVERIFY(stop && restarts);
        const int before = restarts();
        const QString restarting = QString::fromUtf8(menu::kPlayerRestarting);
        stop();
        QCOMPARE(restarts(), before + 1);
        QCOMPARE(messages_.Texts(), QStringList{restarting});
        stop();
        QCOMPARE(restarts(), before + 2);
        QVERIFY(!form->GaveUp());
        stop();
        QCOMPARE(restarts(), before + 2);
        QVERIFY(form->GaveUp());
        QCOMPARE(messages_.Texts(), (QStringList{restarting, restarting, QString::fromUtf8(menu::kPlayerGaveUp)}));
        QVERIFY(!form->FlashControl->isVisible());
        QVERIFY(!form->Button1->isVisible());
        auto* closeButton = form->findChild<QPushButton*>(QStringLiteral("BtnFermer"));
        QVERIFY(closeButton && closeButton->isVisible());
        QCOMPARE(form->FullScreen(), fullScreen);
        if (escape)
            QTest::keyClick(form.get(), Qt::Key_Escape);
        else
            closeButton->click();
        QVERIFY(!form->isVisible());
    }

    void theSettingsFileIsReadForEveryCommand()
    {
        WriteProgram("a.exe");
        WriteProgram("b.exe");
        Write("menu.ini", "[Command]\ngo=a.exe\n");
        std::unique_ptr<menu::TfmMain> form;
        StartWithControl(form);
        Send("go");
        // Waiting for a.exe to write its line first makes sure that the first command is over
        // before the settings file is replaced.
        QTRY_COMPARE_WITH_TIMEOUT(Started(), QStringList{"a.exe|" + app_.chopped(1) + "|0"}, 10000);
        Write("menu.ini", "[Command]\ngo=b.exe|exit\n");
        Send("go");
        // The record keeps the line of the first command, so both are expected; b.exe can appear
        // only if the file was read again.
        QTRY_COMPARE_WITH_TIMEOUT(Started(), (QStringList{"a.exe|" + app_.chopped(1) + "|0", "b.exe|" + app_.chopped(1) + "|0"}),
                                  10000);
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(messages_.boxes.isEmpty());
    }
};

// The generated main creates a plain application without preparing it for the web engine, the
// condition that theRealControlRefusesAnUnpreparedApplication relies on.
QTEST_MAIN(MenuWindowTest)
#include "menu_window_test.moc"
