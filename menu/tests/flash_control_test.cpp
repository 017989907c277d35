// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real Flash control inside the launcher window: a movie's button clicked with the mouse
// sends its fscommand to the window, and so does each button of the suite's own menu movie.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <iterator>
#include <string>

#include "common/app/korvane_application.h"
#include "generated/calculators.h"
#include "menu/core/menu_look.h"
#include "menu/core/registration.h"
#include "menu/main.h"
#include "tests/support/launcher_folder.h"

namespace {

QStringList g_log;
QtMessageHandler g_previous = nullptr;

void CaptureLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_log << message;
    g_previous(type, context, message);
}

// A message box no test asks for shows on the test log.
void UnexpectedMessage(const korvane::TApplication::MessageBoxData& box)
{
    qWarning() << "unexpected message:" << box.text;
}

}  // namespace

class FlashControlTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QTemporaryDir opener_;  // a stand-in for the desktop's opener, first on the path

    // The launcher in a fresh folder, its window the size of the movie's stage so that stage
    // pixels and the window's logical pixels are the same; returns the folder, where the caller puts menu.swf. The
    // settings map no command to an action, so a command starts or closes nothing.
    QString Install(const QByteArray& width, const QByteArray& height)
    {
        dir_ = std::make_unique<QTemporaryDir>();
        const QString app = dir_->filePath(QStringLiteral("app/"));
        if (!korvane_test::InstallLauncher(QStringLiteral(KORVANE_MENU_BUILD_DIR "/"), app, false))
            return {};
        QFile ini(app + "menu.ini");
        if (!ini.open(QIODevice::WriteOnly))
            return {};
        ini.write("[Menu]\nWidth=" + width + "\nHeght=" + height + "\n");
        ini.close();
        qputenv("XDG_CONFIG_HOME", dir_->filePath(QStringLiteral("config")).toUtf8());
        // An empty system registry: what this machine has registered must not count.
        qputenv("XDG_CONFIG_DIRS", dir_->filePath(QStringLiteral("system")).toUtf8());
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

    // The result of a script run in the player page (one query at a time).
    static QVariant Evaluate(QWebEnginePage* page, const QString& script)
    {
        QVariant result;
        bool done = false;
        page->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        return QTest::qWaitFor([&] { return done; }, 30000) ? result : QVariant();
    }

    // Shows the window and waits until the movie's buttons answer the mouse: the movie's frame
    // script has run (it sends "showmenu" once its buttons are placed) and the engine draws at
    // the window's size, so that window and stage pixels agree. Then clicks once at `point`
    // (logical pixels) and waits for the command; returns the fscommand lines the window logged
    // for commands other than "showmenu".
    static QStringList ClickOnce(menu::TfmMain& form, const QPoint& point)
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return {QStringLiteral("window not exposed")};
        if (!QTest::qWaitFor([] { return g_log.contains(QStringLiteral("FSCommand: showmenu false")); }, 60000))
            return {QStringLiteral("the movie never ran its frame script")};
        QWebEngineView* view = form.FlashControl->findChild<QWebEngineView*>();
        if (!view)
            return {QStringLiteral("no web view")};
        const QString size = QStringLiteral("%1x%2").arg(view->width()).arg(view->height());
        const QString canvas = QStringLiteral(
            "(() => { const p = document.querySelector('#stage > *');"
            " const c = p && p.shadowRoot && p.shadowRoot.querySelector('canvas');"
            " return c ? c.width + 'x' + c.height : ''; })()");
        QDeadlineTimer deadline(30000);
        QString drawn;
        while ((drawn = Evaluate(view->page(), canvas).toString()) != size && !deadline.hasExpired()) {
        }
        if (drawn != size)
            return {QStringLiteral("the engine draws at ") + drawn + " in a view of " + size};

        QWidget* target = form.FlashControl->focusProxy() ? form.FlashControl->focusProxy() : form.FlashControl;
        for (QWidget* w : form.FlashControl->findChildren<QWidget*>()) {
            if (w->focusPolicy() != Qt::NoFocus && w->isVisible())
                target = w;
        }
        const QPoint local = target->mapFrom(&form, point);
        const auto commands = [] {
            QStringList lines = g_log.filter(QRegularExpression(QStringLiteral("^FSCommand: ")));
            lines.removeAll(QStringLiteral("FSCommand: showmenu false"));
            return lines;
        };
        QTest::mouseMove(target, local);
        QTest::mouseClick(target, Qt::LeftButton, {}, local);
        if (!QTest::qWaitFor([&] { return !commands().isEmpty(); }, 30000))
            return {QStringLiteral("no command after the click")};
        return commands();
    }

    // The addresses handed to the desktop's opener, in order.
    QList<QUrl> Opened() const
    {
        QFile f(opener_.filePath(QStringLiteral("opened.txt")));
        QList<QUrl> urls;
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    urls << QUrl(QString::fromUtf8(line));
        }
        return urls;
    }

private slots:
    void initTestCase()
    {
        // The launcher opens links with the desktop's opener found on the path: this one records them.
        QVERIFY(opener_.isValid());
        QFile opener(opener_.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opener_.filePath(QStringLiteral("opened.txt")).toUtf8() + "'\n");
        opener.close();
        QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", (opener_.path() + ":" + qEnvironmentVariable("PATH")).toUtf8());
    }

    void linksTheMovieOpensGoToTheBrowser_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("new window") << "_blank";
        QTest::newRow("the player's own window") << "";
    }
    void linksTheMovieOpensGoToTheBrowser()
    {
        QFETCH(QString, target);
        QFile::remove(opener_.filePath(QStringLiteral("opened.txt")));
        Prepare({QStringLiteral("link"), QStringLiteral("https://dastrel.example/page"), target});
        menu::TfmMain form;
        QVERIFY(form.FlashControl);
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(Opened(), QList<QUrl>{QUrl(QStringLiteral("https://dastrel.example/page"))}, 60000);
        // The player stays on its page: the link went to the browser instead.
        QWebEngineView* view = form.FlashControl->findChild<QWebEngineView*>();
        QVERIFY(view);
        QVERIFY2(view->url().toString().endsWith(QLatin1String("/player.html")), qPrintable(view->url().toString()));
    }

    // The player page reads the engine's files and its one movie, and nothing else: not a
    // local file, not a file beside the player, not another movie.
    void aPageScriptReadsNoOtherFile_data()
    {
        QTest::addColumn<QString>("address");  // "%1": the launcher's folder
        QTest::addColumn<QString>("how");      // "fetch" or "xhr"
        QTest::addColumn<bool>("read");
        QTest::newRow("the movie") << "/movie/menu.swf" << "fetch" << true;
        QTest::newRow("the engine") << "/ruffle/ruffle.js" << "fetch" << true;
        QTest::newRow("a local file") << "file://%1secret.txt" << "fetch" << false;
        QTest::newRow("a local file, by XMLHttpRequest") << "file://%1secret.txt" << "xhr" << false;
        QTest::newRow("a file beside the player") << "/secret.txt" << "fetch" << false;
        QTest::newRow("out of the engine's folder") << "/ruffle/..%2Fsecret.txt" << "xhr" << false;
        QTest::newRow("another movie") << "/movie/autre.swf" << "fetch" << false;
    }
    void aPageScriptReadsNoOtherFile()
    {
        QFETCH(QString, address);
        QFETCH(QString, how);
        QFETCH(bool, read);
        Prepare({QStringLiteral("button"), QStringLiteral("clic"), QStringLiteral("bouton")});
        const QString app = dir_->filePath(QStringLiteral("app/"));
        for (const QString& name : {QStringLiteral("secret.txt"), QStringLiteral("autre.swf")}) {
            QFile secret(app + name);
            QVERIFY(secret.open(QIODevice::WriteOnly));
            secret.write("secret");
        }
        menu::TfmMain form;
        QVERIFY(form.FlashControl);
        form.show();
        QWebEngineView* view = form.FlashControl->findChild<QWebEngineView*>();
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(Evaluate(view->page(), "!!document.querySelector('#stage > *')").toBool(), 60000);
        const QString url = address.arg(app);
        const QString script = QStringLiteral(
            "(() => { window.probe = null; const url = %1; const done = (r) => { window.probe = r; };"
            " if (%2) { const x = new XMLHttpRequest(); x.open('GET', url);"
            "   x.onload = () => done(x.status === 200 ? 'read' : 'refused'); x.onerror = () => done('refused'); x.send(); }"
            " else fetch(url).then((r) => done(r.ok ? 'read' : 'refused'), () => done('refused')); })()")
                                   .arg(QString::fromUtf8(QJsonDocument(QJsonArray{url}).toJson(QJsonDocument::Compact)) + "[0]",
                                        how == QLatin1String("xhr") ? QStringLiteral("true") : QStringLiteral("false"));
        Evaluate(view->page(), script);
        QString outcome;
        QTRY_VERIFY_WITH_TIMEOUT(!(outcome = Evaluate(view->page(), "window.probe").toString()).isEmpty(), 30000);
        QCOMPARE(outcome, read ? QStringLiteral("read") : QStringLiteral("refused"));
    }

    void aClickOnTheMoviesButtonReachesTheWindow()
    {
        Prepare({QStringLiteral("button"), QStringLiteral("clic"), QStringLiteral("bouton")});
        g_log.clear();
        g_previous = qInstallMessageHandler(CaptureLog);
        QStringList commands;
        {
            menu::TfmMain form;
            QVERIFY(form.FlashControl);
            commands = ClickOnce(form, QPoint(100, 75));
        }
        qInstallMessageHandler(g_previous);
        QCOMPARE(commands, QStringList{QStringLiteral("FSCommand: clic bouton")});
    }

    // A movie that cannot be played is said in French in an error box, as an error while loading
    // the movie, and the window stays; the engine is not left to show its own error panel.
    void aMovieThatCannotBePlayedIsReportedInABox_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // null: the movie as written
        QTest::addColumn<int>("cut");           // bytes of it kept, -1: all
        QTest::addColumn<QString>("removed");   // a file of the player taken away
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a movie") << QByteArray("Ceci n'est pas une animation.") << -1 << ""
                                     << "ce n'est pas une animation Flash";
        QTest::newRow("empty") << QByteArray("") << -1 << "" << "le fichier est vide";
        QTest::newRow("cut off") << QByteArray() << 30 << "" << "le fichier est incomplet";
        // Compressed, claiming 2 GB: refused before anything is unpacked.
        QTest::newRow("over the limit") << QByteArray("CWS\x0A\xFF\xFF\xFF\x7F\x78\x9C\x03\x00\x00\x00\x00\x01", 16)
                                        << -1 << "" << "le fichier est trop volumineux";
        QTest::newRow("engine missing") << QByteArray() << -1 << "ruffle/ruffle.js"
                                        << "le lecteur Flash est incomplet, il manque ruffle/ruffle.js";
        QTest::newRow("player page missing") << QByteArray() << -1 << "player.html"
                                             << "le lecteur Flash est incomplet, il manque player.html";
    }
    void aMovieThatCannotBePlayedIsReportedInABox()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, cut);
        QFETCH(QString, removed);
        QFETCH(QString, reason);
        Prepare({QStringLiteral("button"), QStringLiteral("clic"), QStringLiteral("bouton")});
        const QString app = dir_->filePath(QStringLiteral("app/"));
        QFile movie(app + "menu.swf");
        QVERIFY(movie.open(QIODevice::ReadWrite));
        if (!bytes.isNull()) {
            movie.resize(0);
            movie.write(bytes);
        } else if (cut >= 0) {
            movie.resize(cut);
        }
        movie.close();
        if (!removed.isEmpty())
            QVERIFY(QFile::remove(app + removed));

        QList<korvane::TApplication::MessageBoxData> boxes;
        korvane::Application().SetPresenter(
            [&boxes](const korvane::TApplication::MessageBoxData& box) { boxes << box; });
        {
            menu::TfmMain form;
            QVERIFY(!form.Terminated());
            QVERIFY(form.FlashControl);
        }
        korvane::Application().SetPresenter(UnexpectedMessage);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes[0].text, "Erreur lors du chargement de l'animation menu.swf : " + reason + ".");
    }

    // A movie that looks whole but that the engine gives up on (LZMA data that does not unpack)
    // is reported in the same box once the engine has tried; its own panel stays hidden.
    void anEngineThatGivesUpIsReportedWithoutItsPanel()
    {
        Prepare({QStringLiteral("button"), QStringLiteral("clic"), QStringLiteral("bouton")});
        QFile movie(dir_->filePath(QStringLiteral("app/menu.swf")));
        QVERIFY(movie.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // "ZWS", version, unpacked length, packed length, coder properties, data.
        movie.write(QByteArray("ZWS\x0D\xE8\x03\x00\x00\x14\x00\x00\x00\x5D\x00\x00\x10\x00", 17) +
                    QByteArray(20, '\xFF'));
        movie.close();

        QList<korvane::TApplication::MessageBoxData> boxes;
        korvane::Application().SetPresenter(
            [&boxes](const korvane::TApplication::MessageBoxData& box) { boxes << box; });
        menu::TfmMain form;
        QVERIFY(form.FlashControl);
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), 1, 60000);
        korvane::Application().SetPresenter(UnexpectedMessage);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes[0].text,
                 QStringLiteral("Erreur lors du chargement de l'animation menu.swf : le lecteur Flash ne peut pas la lire."));
        QVERIFY(form.isVisible());
        QWebEngineView* view = form.FlashControl->findChild<QWebEngineView*>();
        QVERIFY(view);
        const QVariant panel = Evaluate(view->page(), QStringLiteral(
            "(() => { const p = document.querySelector('#stage > *');"
            " const panel = p && p.shadowRoot && p.shadowRoot.querySelector('#panic');"
            " return panel ? getComputedStyle(panel).display : 'no panel'; })()"));
        QCOMPARE(panel.toString(), QStringLiteral("none"));
    }

    // The engine's processes start with an allocator setting of the control's; once the page
    // runs, what the launcher starts (a calculator, a link's browser) gets the user's
    // environment back, unchanged. A setting of the user's own for the same thing wins.
    void onlyTheEnginesProcessesGetItsAllocatorSetting_data()
    {
        QTest::addColumn<QByteArray>("user");       // the user's GLIBC_TUNABLES, empty: unset
        QTest::addColumn<QByteArray>("engine");     // the page's process's, empty: not read
        QTest::newRow("none of the user's") << QByteArray() << QByteArray("glibc.malloc.arena_max=1");
        QTest::newRow("the user's own arenas") << QByteArray("glibc.malloc.arena_max=4")
                                               << QByteArray("glibc.malloc.arena_max=4");
        // Kept and added to (the C library rewrites the variable in the page's process as it
        // reads it, so only the launcher's side is checked).
        QTest::newRow("another setting of the user's") << QByteArray("glibc.malloc.tcache_count=7") << QByteArray();
    }
    void onlyTheEnginesProcessesGetItsAllocatorSetting()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, engine);
        PrepareShippedMenu();
        if (QTest::currentTestFailed())
            return;
        if (user.isEmpty())
            qunsetenv("GLIBC_TUNABLES");
        else
            qputenv("GLIBC_TUNABLES", user);
        const auto restore = qScopeGuard([] { qunsetenv("GLIBC_TUNABLES"); });
        menu::TfmMain form;
        QVERIFY(form.FlashControl);
        QWebEngineView* view = form.FlashControl->findChild<QWebEngineView*>();
        QVERIFY(view);
        // Handed back by the time the movie's first frame has run.
        g_log.clear();
        g_previous = qInstallMessageHandler(CaptureLog);
        form.show();
        const bool played = QTest::qWaitFor([] { return g_log.contains(QStringLiteral("FSCommand: showmenu false")); }, 60000);
        qInstallMessageHandler(g_previous);
        QVERIFY2(played, "the movie never ran its frame script");
        QCOMPARE(qEnvironmentVariableIsSet("GLIBC_TUNABLES"), !user.isEmpty());
        QCOMPARE(qgetenv("GLIBC_TUNABLES"), user);
        QVERIFY(view->page()->renderProcessPid() > 0);
        if (engine.isEmpty())
            return;

        // The page's process has the environment of its start only when this process started it
        // (as root: no sandbox). The sandbox's zygote starts every page's process with the
        // environment the zygote had when the engine started, at this program's first control.
        const qint64 pid = view->page()->renderProcessPid();
        QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QByteArray stat = status.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 2 || fields[1].toLongLong() != QCoreApplication::applicationPid())
            QSKIP("the page's process was started by the sandbox's zygote; the launcher's side was checked");
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        QVERIFY(environment.open(QIODevice::ReadOnly));
        const QList<QByteArray> variables = environment.readAll().split('\0');
        QVERIFY(variables.contains("GLIBC_TUNABLES=" + engine));
    }

    // A menu that stands still is drawn only when it changes and its engine is woken less
    // often; the mouse over a button must still show that button's highlight at once.
    void aStillMenuStillHighlightsTheButtonUnderTheMouse()
    {
        PrepareShippedMenu();
        if (QTest::currentTestFailed())
            return;
        menu::TfmMain form;
        QVERIFY(form.FlashControl);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWebEngineView* view = form.FlashControl->findChild<QWebEngineView*>();
        QVERIFY(view);
        // Once the stage has stood still for a while, the engine is woken less often: that state
        // lasts until the user does something.
        QVERIFY(QTest::qWaitFor([&] { return Evaluate(view->page(), "!!window.korvaneStage && window.korvaneStage.idle()").toBool(); }, 60000));

        // The menu plays no sound: it was given no audio output.
        QCOMPARE(Evaluate(view->page(), "window.korvaneAudio.wanted").toBool(), false);

        // A point of the first button's face, clear of its label and outline (stage pixels).
        const QPoint face(100, 160);
        const auto colour = [&] { return form.grab().toImage().pixelColor(face); };
        const menu::look::ButtonLook& look = menu::look::kCalculatorLook;
        QCOMPARE(colour(), QColor(QRgb(look.fill[0].Rgb())));  // at rest
        QWidget* target = view->focusProxy() ? view->focusProxy() : view;
        QTest::mouseMove(target, target->mapFrom(&form, face));
        QTRY_COMPARE_WITH_TIMEOUT(colour(), QColor(QRgb(look.fill[1].Rgb())), 5000);  // highlighted
    }

    // Points of the shipped menu's buttons, in stage pixels (the window is the stage), where the
    // menu's look puts them: with six calculators, two columns of 330 x 90 buttons with left
    // edges 55 and 415, rows every 120 px from y = 140, and the 150 x 50 quit button at
    // (595, 510). First each button's centre, then points clear of the label: the whole button
    // takes the click.
    void theShippedMenusButtonsSendTheirCommands_data()
    {
        namespace look = menu::look;
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("command");
        const int calculators = int(std::size(korvane::kCalculators));
        const auto centre = [](const look::Box& b) { return QPoint(b.x + b.width / 2, b.y + b.height / 2); };
        for (int i = 0; i < calculators; ++i) {
            const korvane::CalculatorRow& row = korvane::kCalculators[i];
            QTest::newRow(row.caption) << centre(look::CalculatorBox(i, calculators)) << row.command;
        }
        QTest::newRow(korvane::kQuitCaption) << centre(look::kQuitBox) << korvane::kQuitCommand;
        const look::Box first = look::CalculatorBox(0, calculators);
        const korvane::CalculatorRow& firstRow = korvane::kCalculators[0];
        const std::string firstName = firstRow.caption, quitName = korvane::kQuitCaption;
        QTest::newRow((firstName + ", top left corner").c_str()) << QPoint(first.x + 15, first.y + 12) << firstRow.command;
        QTest::newRow((firstName + ", below the label").c_str())
            << QPoint(first.x + first.width / 2, first.y + first.height * 82 / 90) << firstRow.command;
        QTest::newRow((quitName + ", bottom left corner").c_str())
            << QPoint(look::kQuitBox.x + 10, look::kQuitBox.y + look::kQuitBox.height - 5) << korvane::kQuitCommand;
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
        const QStringList commands = ClickOnce(form, point);
        qInstallMessageHandler(g_previous);
        // This button's command, with no arguments, and no neighbour's.
        QCOMPARE(commands, QStringList{QStringLiteral("FSCommand: ") + command + " "});
    }
};

int main(int argc, char* argv[])
{
    // As the launcher does: the engine is loaded at run time and needs shared contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    korvane::Application().Initialize();
    korvane::Application().SetPresenter(UnexpectedMessage);
    FlashControlTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "flash_control_test.moc"
