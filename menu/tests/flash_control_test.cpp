// The real Flash control inside the launcher window: a movie's button clicked with the mouse
// sends its fscommand to the window, and so does each button of the suite's own menu movie.
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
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

    // The launcher in a fresh folder, its window the size of the movie's stage so that stage
    // and window pixels are the same; returns the folder, where the caller puts menu.swf. The
    // settings map no command to an action, so a command starts or closes nothing.
    QString Install(const QByteArray& width, const QByteArray& height)
    {
        dir = std::make_unique<QTemporaryDir>();
        const QString app = dir->filePath(QStringLiteral("app/"));
        if (!launcher_test::InstallLauncher(QStringLiteral(KORVANE_MENU_BUILD_DIR "/"), app, false))
            return {};
        QFile ini(app + "menu.ini");
        if (!ini.open(QIODevice::WriteOnly))
            return {};
        ini.write("[Menu]\nWidth=" + width + "\nHeght=" + height + "\n");
        ini.close();
        qputenv("XDG_CONFIG_HOME", dir->filePath(QStringLiteral("config")).toUtf8());
        menu::TfmMain::SetProgramPath(app + "menu");
        menu::RegisterControlLibrary((app + "Flash.ocx").toStdString(), true);
        return app;
    }

    // The launcher with a movie made by the SWF writer from the given arguments.
    void Prepare(const QStringList& movie)
    {
        const QString app = Install("200", "150");
        QVERIFY(!app.isEmpty());
        QStringList arguments = movie;
        arguments.insert(1, app + "menu.swf");
        QCOMPARE(QProcess::execute(QStringLiteral(KORVANE_SWFWRITER), arguments), 0);
    }

    // The launcher with the menu movie the build ships (an 800 x 600 stage).
    void PrepareShippedMenu()
    {
        const QString app = Install("800", "600");
        QVERIFY(!app.isEmpty());
        const QString shipped = QStringLiteral(KORVANE_MENU_BUILD_DIR "/menu.swf");
        QVERIFY2(QFile::exists(shipped), "build the menu_movie target first");
        QVERIFY(QFile::copy(shipped, app + "menu.swf"));
    }

    // Shows the window and clicks at `point` (window pixels) until the movie, loading
    // meanwhile, answers with an fscommand; returns the fscommand lines the window logged.
    static QStringList ClickUntilCommand(menu::TfmMain& form, const QPoint& point)
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return {};
        QWidget* target = form.FlashControl->focusProxy() ? form.FlashControl->focusProxy() : form.FlashControl;
        for (QWidget* w : form.FlashControl->findChildren<QWidget*>()) {
            if (w->focusPolicy() != Qt::NoFocus && w->isVisible())
                target = w;
        }
        const QPoint local = target->mapFrom(&form, point);
        const auto commands = [] { return g_log.filter(QRegularExpression(QStringLiteral("^FSCommand: "))); };
        QDeadlineTimer deadline(60000);
        while (commands().isEmpty() && !deadline.hasExpired()) {
            QTest::mouseMove(target, local);
            QTest::mouseClick(target, Qt::LeftButton, {}, local);
            QTest::qWait(200);
        }
        QTest::qWait(500);  // a stray second command would show by now
        return commands();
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

    // Points of the shipped menu's buttons, in stage pixels (the window is the stage), as the
    // SWF writer lays them out: two columns of 330 x 90 calculators with left edges 55 and 415,
    // rows every 120 px from y = 140, and the 150 x 50 quit button at (595, 510). First each
    // button's centre, then points clear of the label: the whole button takes the click.
    void theShippedMenusButtonsSendTheirCommands_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("command");
        QTest::newRow("Béton - Mortier") << QPoint(220, 185) << "beton";
        QTest::newRow("Pente de toit") << QPoint(580, 185) << "pente_toit";
        QTest::newRow("Peinture murale") << QPoint(220, 305) << "peinture_murale";
        QTest::newRow("Peinture de plafond") << QPoint(580, 305) << "peinture_plafond";
        QTest::newRow("Papier peint") << QPoint(220, 425) << "papier_peint";
        QTest::newRow("Carrelage") << QPoint(580, 425) << "carrelage";
        QTest::newRow("Quitter") << QPoint(670, 535) << "quitter";
        QTest::newRow("Béton - Mortier, top left corner") << QPoint(70, 152) << "beton";
        QTest::newRow("Béton - Mortier, below the label") << QPoint(220, 222) << "beton";
        QTest::newRow("Quitter, bottom left corner") << QPoint(605, 555) << "quitter";
    }
    void theShippedMenusButtonsSendTheirCommands()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, command);
        PrepareShippedMenu();
        if (QTest::currentTestFailed())
            return;

        menu::TfmMain form;
        QVERIFY(form.FlashControl);
        QCOMPARE(form.size(), QSize(800, 600));
        g_log.clear();
        g_previous = qInstallMessageHandler(CaptureLog);
        const QStringList commands = ClickUntilCommand(form, point);
        qInstallMessageHandler(g_previous);
        // Exactly this button's command, with no arguments, and no neighbour's.
        QCOMPARE(commands, QStringList{QStringLiteral("FSCommand: ") + command + " "});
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
