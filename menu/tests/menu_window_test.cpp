// The launcher's start-up, driven with stand-in control libraries (no web engine).
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include "application.h"
#include "classreg.h"
#include "main.h"
#include "message_box_recorder.h"
#include "registration.h"

using calcframe::Application;

namespace {

QStringList g_log;

void CaptureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log << message;
}

}  // namespace

class MenuWindowTest : public QObject {
    Q_OBJECT

    MessageBoxRecorder messages;
    std::unique_ptr<QTemporaryDir> dir;
    QString app;  // the program's folder, ending in "/"

    void PlaceControl(const char* fixture)
    {
        QVERIFY(QFile::copy(QStringLiteral(KORVANE_FIXTURE_DIR "/") + fixture, app + "Flash.ocx"));
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(app + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        Application().Initialize();
    }
    void init()
    {
        messages.boxes.clear();
        dir = std::make_unique<QTemporaryDir>();
        app = dir->filePath(QStringLiteral("app/"));
        QDir().mkpath(app);
        qputenv("XDG_CONFIG_HOME", dir->filePath(QStringLiteral("config")).toUtf8());
        menu::TfmMain::SetProgramPath(app + "menu");
        Application().SetTitle(QStringLiteral("menu"));
    }

    void missingFilesStopStartUpWithTheBareWindow_data()
    {
        QTest::addColumn<bool>("control");
        QTest::addColumn<QString>("missing");
        QTest::newRow("control file") << false << "Flash.ocx";
        QTest::newRow("movie") << true << "menu.swf";
    }
    void missingFilesStopStartUpWithTheBareWindow()
    {
        QFETCH(bool, control);
        QFETCH(QString, missing);
        if (control)
            PlaceControl("libkorvane_fixture_control.so");
        const QString cwd = QDir::currentPath();
        menu::TfmMain form;
        QCOMPARE(messages.Texts(), QStringList{app + missing + " introuvable."});
        QCOMPARE(messages.boxes[0].icon, QMessageBox::NoIcon);
        QCOMPARE(messages.boxes[0].title, QStringLiteral("menu"));
        QVERIFY(!form.Terminated());
        QVERIFY(form.FlashControl == nullptr);
        QCOMPARE(form.windowTitle(), QStringLiteral("Menu"));
        QCOMPARE(form.size(), QSize(688, 453));
        QCOMPARE(form.Button1->text(), QStringLiteral("Installation"));
        QCOMPARE(form.Button1->geometry(), QRect(280, 184, 137, 25));
        QVERIFY(menu::LookupClassLibrary(menu::kShockwaveFlashClassId).empty());

        // "Installation" registers what is there, silently, and leaves the directory alone.
        form.show();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(messages.boxes.size(), 1);
        QCOMPARE(QDir::currentPath(), cwd);
        QCOMPARE(menu::LookupClassLibrary(menu::kShockwaveFlashClassId).empty(), !control);
    }

    void aControlThatNeverRegistersEndsTheProgram()
    {
        PlaceControl("libkorvane_fixture_noentry.so");
        Write("menu.swf", "FWS");
        menu::TfmMain form;
        const QString repair = QStringLiteral("Flash player n'est pas installé correctement. Nous allons l'installer maintenant.");
        QCOMPARE(messages.Texts(), (QStringList{repair, repair, repair,
                                       QStringLiteral("L'installation du player flash à échoué. Veuillez l'installer "
                                                      "manuellement avant de relancer l'application.")}));
        QVERIFY(form.Terminated());
        QVERIFY(form.FlashControl == nullptr);
    }

    void anUnregisteredControlIsRegisteredAndPlaysTheMovie()
    {
        PlaceControl("libkorvane_fixture_control.so");
        Write("menu.swf", "FWS");
        menu::TfmMain form;
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral(
                              "Flash player n'est pas installé correctement. Nous allons l'installer maintenant.")});
        QVERIFY(!form.Terminated());
        QVERIFY(form.FlashControl != nullptr);
        QCOMPARE(QString::fromStdString(menu::LookupClassLibrary(menu::kShockwaveFlashClassId)), app + "Flash.ocx");
        QCOMPARE(form.FlashControl->geometry(), form.rect());

        void* library = ::dlopen((app + "Flash.ocx").toUtf8().constData(), RTLD_NOW | RTLD_NOLOAD);
        QVERIFY(library);
        auto last_movie = reinterpret_cast<const char* (*)()>(::dlsym(library, "KorvaneFixtureLastMovie"));
        auto send = reinterpret_cast<void (*)(const char*, const char*)>(::dlsym(library, "KorvaneFixtureSend"));
        QCOMPARE(QString::fromUtf8(last_movie()), "0 " + app + "menu.swf");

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
        QVERIFY(menu::RegisterClassLibrary(menu::kShockwaveFlashClassId, (dir->path() + "/old/Flash.ocx").toStdString()));
        PlaceControl("libkorvane_fixture_control.so");
        Write("menu.swf", "FWS");
        menu::TfmMain form;
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral(
                                       "Flash player n'est pas installé correctement. Nous allons l'installer maintenant.")});
        QVERIFY(form.FlashControl != nullptr);
        QCOMPARE(QString::fromStdString(menu::LookupClassLibrary(menu::kShockwaveFlashClassId)), app + "Flash.ocx");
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
        menu::RegisterControlLibrary((app + "Flash.ocx").toStdString(), true);
        Write("menu.swf", "FWS");
        if (!ini.isNull())
            Write("menu.ini", ini);
        menu::TfmMain form;
        QVERIFY(messages.boxes.isEmpty());
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(Application().Title(), caption);
        QCOMPARE(form.FullScreen(), fullScreen);
        QCOMPARE(bool(form.windowFlags() & Qt::FramelessWindowHint), fullScreen);
        form.show();
        QCOMPARE(form.size(), size);
        if (fullScreen)
            QCOMPARE(form.geometry(), QGuiApplication::primaryScreen()->virtualGeometry());
        QCOMPARE(form.FlashControl->geometry(), form.rect());
    }
};

QTEST_MAIN(MenuWindowTest)
#include "menu_window_test.moc"
