// The real Flash control inside the launcher window: a movie's button clicked with the mouse
// sends its fscommand to the window.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include "application.h"
#include "launcher_folder.h"
#include "main.h"
#include "registration.h"

namespace {

QStringList g_log;
QtMessageHandler g_previous = nullptr;

void CaptureLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_log << message;
    g_previous(type, context, message);
}

}  // namespace

class FlashControlTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QList<QUrl> opened;

    // The launcher with a movie made by the SWF writer from the given arguments.
    void Prepare(const QStringList& movie)
    {
        dir = std::make_unique<QTemporaryDir>();
        const QString app = dir->filePath(QStringLiteral("app/"));
        const QString build = QStringLiteral(KORVANE_MENU_BUILD_DIR "/");
        QVERIFY(launcher_test::InstallLauncher(build, app, false));
        QStringList arguments = movie;
        arguments.insert(1, app + "menu.swf");
        QCOMPARE(QProcess::execute(QStringLiteral(KORVANE_SWFWRITER), arguments), 0);
        QFile ini(app + "menu.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Menu]\nWidth=200\nHeght=150\n");  // the movie's own stage size
        ini.close();
        qputenv("XDG_CONFIG_HOME", dir->filePath(QStringLiteral("config")).toUtf8());
        menu::TfmMain::SetProgramPath(app + "menu");
        menu::RegisterControlLibrary((app + "Flash.ocx").toStdString(), true);
    }

public slots:
    void OpenUrl(const QUrl& url) { opened << url; }

private slots:
    void initTestCase() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "OpenUrl"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void linksTheMovieOpensGoToTheBrowser_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("new window") << "_blank";
        QTest::newRow("the player's own window") << "";
    }
    void linksTheMovieOpensGoToTheBrowser()
    {
        QFETCH(QString, target);
        opened.clear();
        Prepare({QStringLiteral("link"), QStringLiteral("https://dastrel.example/page"), target});
        menu::TfmMain form;
        QVERIFY(form.FlashControl);
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(opened, QList<QUrl>{QUrl(QStringLiteral("https://dastrel.example/page"))}, 60000);
        // The player stays on its page.
        QWebEngineView* view = form.FlashControl->findChild<QWebEngineView*>();
        QVERIFY(view);
        QTest::qWait(500);
        QVERIFY2(view->url().toString().endsWith(QLatin1String("/player.html")), qPrintable(view->url().toString()));
    }

    void aClickOnTheMoviesButtonReachesTheWindow()
    {
        Prepare({QStringLiteral("button"), QStringLiteral("clic"), QStringLiteral("bouton")});

        g_previous = qInstallMessageHandler(CaptureLog);
        {
            menu::TfmMain form;
            QVERIFY(form.FlashControl);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QWidget* target = form.FlashControl->focusProxy() ? form.FlashControl->focusProxy() : form.FlashControl;
            for (QWidget* w : form.FlashControl->findChildren<QWidget*>()) {
                if (w->focusPolicy() != Qt::NoFocus && w->isVisible())
                    target = w;
            }
            // Clicked until the movie, loading meanwhile, answers.
            const QPoint button(100, 75);
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    QTest::mouseMove(target, button);
                    QTest::mouseClick(target, Qt::LeftButton, {}, button);
                    QTest::qWait(200);
                    return g_log.contains(QStringLiteral("FSCommand: clic bouton"));
                }(),
                60000);
        }
        qInstallMessageHandler(g_previous);
    }
};

int main(int argc, char* argv[])
{
    // As the launcher does: the engine is loaded at run time and needs shared contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");  // tests run as root here
    QApplication app(argc, argv);
    calcframe::Application().Initialize();
    calcframe::Application().SetPresenter([](const calcframe::TApplication::MessageBoxData& box) {
        qWarning() << "unexpected message:" << box.text;
    });
    FlashControlTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "flash_control_test.moc"
