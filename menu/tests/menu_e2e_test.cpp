// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole-program runs of the launcher: a real "menu" copied into a temporary folder with its
// control library, its engine and a movie made for the test, as a user would install it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include "generated/calculators.h"
#include "menu/core/launcher_rules.h"
#include "menu/core/menu_look.h"
#include "menu/core/movie.h"
#include "tests/support/accessibility_bus.h"
#include "tests/support/display_servers.h"
#include "tests/support/launcher_folder.h"

namespace {

const QString kBuild = QStringLiteral(KORVANE_MENU_BUILD_DIR "/");
const QString kRepair = QStringLiteral("plain|menu|Flash player n'est pas installé correctement. Nous allons l'installer maintenant.");

// A screen as the virtual X server keeps it in its file (XWD): a header of big-endian 32-bit
// fields, the window name and colour map, then the rows of pixels, 32 bits each here.
class Screen {
public:
    explicit Screen(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return;
        bytes_ = f.readAll();
        if (bytes_.size() < 100)
            return;
        const auto field = [&](int i) { return qFromBigEndian<quint32>(bytes_.constData() + 4 * i); };
        if (field(11) != 32)  // bits per pixel
            return;
        offset_ = qsizetype(field(0)) + qsizetype(field(19)) * 12;  // header, colour map
        stride_ = field(12);
        lsbFirst_ = field(7) == 0;
        if (bytes_.size() >= offset_ + stride_ * qsizetype(field(5))) {
            width_ = int(field(4));
            height_ = int(field(5));
        }
    }
    // 0xRRGGBB
    quint32 At(int x, int y) const
    {
        const char* p = bytes_.constData() + offset_ + stride_ * y + 4 * x;
        return (lsbFirst_ ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p)) & 0xFFFFFF;
    }
    // The smallest rectangle that holds every pixel not of colour.
    QRect AllBut(quint32 colour) const
    {
        int left = width_, top = height_, right = -1, bottom = -1;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (At(x, y) != colour) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = y;
                }
            }
        }
        return QRect(QPoint(left, top), QPoint(right, bottom));
    }
    // How many pixels of colour follow one another from (x, y), going by (dx, dy).
    int Run(int x, int y, int dx, int dy, quint32 colour) const
    {
        int n = 0;
        while (x >= 0 && y >= 0 && x < width_ && y < height_ && At(x, y) == colour) {
            ++n;
            x += dx;
            y += dy;
        }
        return n;
    }

private:
    QByteArray bytes_;
    qsizetype offset_ = 0;
    qsizetype stride_ = 0;
    bool lsbFirst_ = true;
    int width_ = 0;
    int height_ = 0;
};

// This program's children, from each process's parent in /proc.
std::vector<pid_t> Children()
{
    std::vector<pid_t> children;
    const QString self = QString::number(::getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …": the name may hold anything but ends at the last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self.toLatin1())
            children.push_back(pid);
    }
    return children;
}

QString Hex(quint32 colour)
{
    return QStringLiteral("#%1").arg(colour, 6, 16, QLatin1Char('0'));
}

}  // namespace

class MenuEndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString app_;

    // The launcher as installed: the program, the control library, the player page, the engine.
    void Install(bool withControl = true)
    {
        if (withControl)
            QVERIFY(korvane_test::InstallLauncher(kBuild, app_, true));
        else
            QVERIFY(QFile::copy(kBuild + "menu", app_ + "menu"));
    }
    void MakeMovie(const QStringList& arguments)
    {
        QCOMPARE(QProcess::execute(QStringLiteral(KORVANE_SWFWRITER), arguments), 0);
    }
    QStringList Messages() const
    {
        QFile f(dir_->filePath(QStringLiteral("messages.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Whole lines only: the launcher may be writing the next one.
        QByteArray bytes = f.readAll();
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
        return QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
    }
    void Start(QProcess& process, const QString& program = {}, const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_->filePath(QStringLiteral("config")));
        // An empty system registry: what this machine has registered must not change the runs.
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir_->filePath(QStringLiteral("system")));
        env.insert(QStringLiteral("KORVANE_MESSAGE_LOG"), dir_->filePath(QStringLiteral("messages.txt")));
        // As a user starts it: as root (CI), the launcher must turn the engine's sandbox off
        // by itself.
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        // The tester's own wish for the engine's bridge to screen readers would win over the
        // launcher's.
        env.remove(QStringLiteral("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"));
        env.insert(extra);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir_->path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program.isEmpty() ? app_ + "menu" : program, {});
        QVERIFY(process.waitForStarted());
    }
    // Reads the launcher's output until it holds text, the launcher ends or 90 s pass.
    static QByteArray ReadUntil(QProcess& process, const QByteArray& text)
    {
        QByteArray output;
        QDeadlineTimer deadline(90000);
        while (!output.contains(text) && process.state() == QProcess::Running && !deadline.hasExpired()) {
            process.waitForReadyRead(500);
            output += process.readAll();
        }
        return output + process.readAll();
    }
    // Writes a file whole, as the launcher's settings file is written before it is read.
    static bool WriteFile(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size() && f.flush();
    }
    QString Recorded(const QString& record) const
    {
        QFile f(record);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The launcher is alive only if it still answers: its movie repeats "hello", and once the
    // settings file maps it to a program, the next one starts that program.
    void ExpectStillAnswering(QProcess& process, const QString& settings)
    {
        const QString record = dir_->filePath(QStringLiteral("alive.txt"));
        QVERIFY(korvane_test::WriteRecordingProgram(QFileInfo(settings).path() + "/outils/vivant.sh", record));
        QVERIFY(WriteFile(settings, "[Command]\r\nhello=outils/vivant.sh\r\n"));
        QTRY_VERIFY_WITH_TIMEOUT(Recorded(record).startsWith(QStringLiteral("vivant.sh|")), 60000);
        QCOMPARE(process.state(), QProcess::Running);
    }
    static void Stop(QProcess& process)
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    // Reads the launcher's output into output until what came after from holds text, the
    // launcher ends or 90 s pass; where text starts, or -1.
    static qsizetype ReadOn(QProcess& process, QByteArray& output, const QByteArray& text, qsizetype from)
    {
        QDeadlineTimer deadline(90000);
        while (output.indexOf(text, from) < 0 && process.state() == QProcess::Running && !deadline.hasExpired()) {
            process.waitForReadyRead(500);
            output += process.readAll();
        }
        output += process.readAll();
        return output.indexOf(text, from);
    }
    // The page's process and the engine's helpers above it, as the control names them once the
    // page runs; the line is read from position at, which moves past it.
    static QList<qint64> PageProcesses(QProcess& process, QByteArray& output, qsizetype& at)
    {
        const QByteArray mark = "the page's process: ";
        const qsizetype found = ReadOn(process, output, mark, at);
        const qsizetype end = found < 0 ? -1 : ReadOn(process, output, "\n", found);
        if (end < 0)
            return {};
        QList<qint64> pids;
        for (const QByteArray& field : output.mid(found + mark.size(), end - found - mark.size()).split(' ')) {
            if (const qint64 pid = field.toLongLong(); pid > 0)
                pids << pid;
        }
        at = end;
        return pids;
    }
    static bool Gone(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        const qsizetype end = line.lastIndexOf(')');
        return end >= 0 && end + 2 < line.size() && (line[end + 2] == 'Z' || line[end + 2] == 'X');
    }

private slots:
    // The programs a movie's command starts run on their own and may outlive the launcher, then
    // write into the test's folder after it is gone. This program adopts them (a child
    // subreaper), and ends and reaps them before their folder goes.
    void initTestCase() { QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
    void cleanup()
    {
        // The launchers and servers of the test are gone: any child left is an adopted program,
        // and ending one may hand its own children over, so until none is left.
        for (std::vector<pid_t> left = Children(); !left.empty(); left = Children()) {
            for (const pid_t pid : left) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
        dir_.reset();
    }

    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        app_ = dir_->filePath(QStringLiteral("app/"));
        QDir().mkpath(app_);
    }

    void aFirstStartRegistersTheControlAndPlaysTheMovie()
    {
        Install();
        MakeMovie({QStringLiteral("repeat"), app_ + "menu.swf", QStringLiteral("hello"), QStringLiteral("le monde")});
        QVERIFY(WriteFile(app_ + "menu.ini", "[Menu]\r\nCaption=Essai\r\nWidth=400\r\nHeght=300\r\n"));

        QProcess process;
        Start(process);
        const QByteArray output = ReadUntil(process, "FSCommand: hello le monde");
        QVERIFY2(output.contains("FSCommand: hello le monde"), output.constData());
        if (::geteuid() == 0)
            QVERIFY2(output.contains("running as root: the web engine's sandbox is turned off"), output.constData());
        // The settings file lists no such command: the repair box of the first start, then the
        // command's box, as often as the movie sends it.
        QTRY_VERIFY_WITH_TIMEOUT(Messages().size() >= 2, 10000);
        const QStringList messages = Messages();
        QCOMPARE(messages.first(), kRepair);
        for (const QString& message : messages.mid(1))
            QCOMPARE(message, QStringLiteral("plain|Essai|Non trouvé : hello"));
        ExpectStillAnswering(process, app_ + "menu.ini");
        Stop(process);
        QFile registry(dir_->filePath(QStringLiteral("config/korvane/classes.ini")));
        QVERIFY(registry.open(QIODevice::ReadOnly));
        QVERIFY(registry.readAll().contains(("{D27CDB6E-AE6D-11CF-96B8-444553540000}=" + app_ + "Flash.ocx").toUtf8()));
    }

    // Installed with cmake --install, the suite registers its control for every user: a user with
    // an empty configuration starts straight into the movie, without the repair box.
    void anInstalledSuitePlaysWithoutRegisteringAgain()
    {
        const QString prefix = dir_->filePath(QStringLiteral("pré fixe"));
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(KORVANE_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(KORVANE_BUILD_TREE), QStringLiteral("--prefix"), prefix});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
        const QString suite = prefix + "/" KORVANE_INSTALL_DIR "/";
        QVERIFY(QFile::remove(suite + "menu.swf"));
        MakeMovie({QStringLiteral("repeat"), suite + "menu.swf", QStringLiteral("hello")});

        QProcess process;
        Start(process, suite + "menu");
        const QByteArray output = ReadUntil(process, "FSCommand: hello");
        QVERIFY2(output.contains("FSCommand: hello"), output.constData());
        // The installed settings file lists no such command: that box is the only kind.
        QTRY_VERIFY_WITH_TIMEOUT(!Messages().isEmpty(), 10000);
        for (const QString& message : Messages())
            QVERIFY2(message.endsWith(QStringLiteral("|Non trouvé : hello")), qPrintable(message));
        ExpectStillAnswering(process, suite + "menu.ini");
        Stop(process);
        QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("config/korvane/classes.ini"))));
    }

    // The desktop opens only the movie's links to the web (or mail). The page itself follows no
    // link to a file, nor (without a click) to another program's scheme; a link the page does
    // follow, here a relative one, is refused with a line on the log. None reaches the desktop's
    // opener. The platform without a screen opens no link at
    // all, so this runs on a virtual X server (the test menu_links_e2e_tests).
    void onlyTheMoviesWebLinksReachTheDesktop()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server: run as menu_links_e2e_tests");
        Install();
        MakeMovie({QStringLiteral("link"), app_ + "menu.swf",
                   QStringLiteral("file:///etc/hostname smb://serveur/partage autre.html https://dastrel.example/page"),
                   QStringLiteral("_blank")});
        // A stand-in for the desktop's opener, found first on the path: it records what it is given.
        const QString bin = dir_->filePath(QStringLiteral("bin"));
        const QString record = dir_->filePath(QStringLiteral("opened.txt"));
        QVERIFY(QDir().mkpath(bin));
        QFile opener(bin + "/xdg-open");
        QVERIFY(opener.open(QIODevice::WriteOnly));
        // With what it was given, whether it got the engine's settings of the launcher (it must
        // get the user's environment, which has none of them here).
        opener.write("#!/bin/sh\nprintf '%s|%s|%s\\n' \"$*\" \"${QTWEBENGINE_DISABLE_SANDBOX-}\" \"${QT_XCB_GL_INTEGRATION-}\" >> '" +
                     record.toUtf8() + "'\n");
        opener.close();
        QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), bin + ":" + qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The opener is chosen by the desktop in use: none here.
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString());
        QProcess process;
        Start(process, {}, env);
        const QByteArray output = ReadUntil(process, "refused to open a link");
        QVERIFY2(output.contains("refused to open a link that is neither a web page nor mail: "
                                 "korvane-flash://player/autre.html"),
                 output.constData());
        QTRY_VERIFY_WITH_TIMEOUT(!Recorded(record).isEmpty(), 60000);
        Stop(process);
        const QProcessEnvironment started = process.processEnvironment();
        QCOMPARE(Recorded(record), "https://dastrel.example/page|" + started.value(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")) + "|" +
                                       started.value(QStringLiteral("QT_XCB_GL_INTEGRATION")) + "\n");
    }

    // On Wayland, under a compositor of the test's own: the window opens as one of the
    // compositor's windows, the movie plays in it and its command starts a program. Needs weston:
    // run as menu_wayland_e2e_tests, which names it.
    void theMoviePlaysOnWayland()
    {
        const QString weston = qEnvironmentVariable("KORVANE_WESTON");
        if (weston.isEmpty())
            QSKIP("needs weston: run as menu_wayland_e2e_tests");
        const korvane_test::HeadlessWeston compositor(weston.toStdString());
        QVERIFY2(compositor.Running(), compositor.Problem().c_str());
        Install();
        MakeMovie({QStringLiteral("repeat"), app_ + "menu.swf", QStringLiteral("lancer")});
        QVERIFY(WriteFile(app_ + "menu.ini", "[Command]\r\nlancer=outils/note.sh\r\n"));
        const QString record = dir_->filePath(QStringLiteral("note.txt"));
        QVERIFY(korvane_test::WriteRecordingProgram(app_ + "outils/note.sh", record));

        QProcessEnvironment env;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(compositor.RuntimeDir()));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromStdString(compositor.SocketName()));
        env.insert(QStringLiteral("DISPLAY"), QString());
        // Qt then logs the compositor's configure events: the window is the compositor's.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.wayland=true"));
        QProcess process;
        Start(process, {}, env);
        const QByteArray output = ReadUntil(process, "Received xdg_toplevel.configure");
        QVERIFY2(output.contains("Received xdg_toplevel.configure"),
                 (output + "\ncompositor's log:\n" + QByteArray::fromStdString(compositor.Log())).constData());
        QTRY_VERIFY_WITH_TIMEOUT(Recorded(record).startsWith("note.sh|" + app_ + "outils|0\n"), 90000);
        const bool running = process.state() == QProcess::Running;
        // The launcher goes before its compositor.
        Stop(process);
        QVERIFY(running);
        QCOMPARE(Messages(), QStringList{kRepair});
    }

    // At 200 % the window is twice its client size in the screen's pixels, and the movie fills
    // it. The test movie's 200 x 150 stage in the default 800 x 600 client is drawn 8 screen
    // pixels to its pixel: the stage colour reaches every corner, and the rectangle (its fill,
    // 98 x 58 stage pixels inside its outline) spans 784 x 464. Read from the screen of a virtual
    // X server of the test's own; needs Xvfb: run as menu_scaled_e2e_tests, which names it.
    void theMovieFillsTheWindowAtTwiceTheScale()
    {
        const QString xvfb = qEnvironmentVariable("KORVANE_XVFB");
        if (xvfb.isEmpty())
            QSKIP("needs Xvfb: run as menu_scaled_e2e_tests");
        const korvane_test::VirtualX server(xvfb.toStdString(), 2000, 1400);
        QVERIFY2(server.Running(), server.Problem().c_str());
        Install();
        MakeMovie({QStringLiteral("fscommand"), app_ + "menu.swf", QStringLiteral("hello")});
        QVERIFY(WriteFile(app_ + "menu.ini", "[Menu]\r\nCaption=Essai\r\n"));

        QProcessEnvironment env;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server.Display()));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        // Only that scale, none of the user's per screen (the server's own screen is at 96 dpi).
        env.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QString());
        QProcess process;
        Start(process, {}, env);
        const QByteArray output = ReadUntil(process, "FSCommand: hello");
        QVERIFY2(output.contains("FSCommand: hello"), output.constData());

        // The movie has run; its picture reaches the screen after. The stage stands still: once
        // it is there it stays.
        constexpr quint32 kRoot = 0xFFFFFF, kStage = 0xCCE5FF, kFill = 0xFF9900;
        QString problem;
        const auto check = [&] {
            const Screen screen(QString::fromStdString(server.ScreenFile()));
            const QRect window = screen.AllBut(kRoot);
            if (window.size() != QSize(1600, 1200))
                return QStringLiteral("the window covers %1 x %2 pixels").arg(window.width()).arg(window.height());
            for (const QPoint corner : {window.topLeft(), window.topRight(), window.bottomLeft(), window.bottomRight()}) {
                if (screen.At(corner.x(), corner.y()) != kStage)
                    return QStringLiteral("the window's corner (%1, %2) is %3, not the stage's colour")
                        .arg(corner.x()).arg(corner.y()).arg(Hex(screen.At(corner.x(), corner.y())));
            }
            // Across and down the rectangle, clear of the pointer in the screen's middle.
            const QPoint across = window.topLeft() + QPoint(1000, 400);
            const QPoint down = window.topLeft() + QPoint(500, 700);
            const int width = screen.Run(across.x(), across.y(), -1, 0, kFill) + screen.Run(across.x(), across.y(), 1, 0, kFill) - 1;
            const int height = screen.Run(down.x(), down.y(), 0, -1, kFill) + screen.Run(down.x(), down.y(), 0, 1, kFill) - 1;
            if (width != 784 || height != 464)
                return QStringLiteral("the rectangle's fill is %1 x %2 pixels").arg(width).arg(height);
            return QString();
        };
        QDeadlineTimer deadline(60000);
        while (!(problem = check()).isEmpty() && !deadline.hasExpired())
            QTest::qWait(100);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(process.state(), QProcess::Running);
        // The launcher goes before its X server.
        Stop(process);
    }

    // Whatever ends or stops the engine's processes, the user is told once that the menu's player
    // stopped and is restarted, and the movie plays again from its first frame (whose command
    // starts a program) in a fresh page's process. The engine names most signals' ends normal
    // ones; a stopped page answers nothing and is ended. The sandbox's helpers (the zygote and the
    // namespace helper under it) exist only for an ordinary user: as root the engine runs without
    // its sandbox.
    void aPlayerThatEndsIsToldAndPlaysAgain_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("target");  // 0: the page's process; 1: the first helper; 2: the last one
        // Whether the signal ends the sandboxed page (an ordinary user's): it survives some of
        // them, handled by the engine, and goes on playing, with nothing to mend.
        QTest::addColumn<bool>("endsSandboxed");
        const struct {
            const char* name;
            int signal;
            bool endsSandboxed;
        } faults[] = {{"SIGHUP", SIGHUP, true},   {"SIGQUIT", SIGQUIT, true}, {"SIGUSR1", SIGUSR1, true},
                      {"SIGALRM", SIGALRM, false}, {"SIGXCPU", SIGXCPU, false}, {"SIGKILL", SIGKILL, true},
                      {"SIGSEGV", SIGSEGV, false}, {"SIGSTOP", SIGSTOP, true}};
        for (const auto& s : faults)
            QTest::addRow("page, %s", s.name) << s.signal << 0 << s.endsSandboxed;
        QTest::newRow("zygote, SIGKILL") << SIGKILL << 1 << true;
        QTest::newRow("namespace helper, SIGKILL") << SIGKILL << 2 << true;
    }
    void aPlayerThatEndsIsToldAndPlaysAgain()
    {
        QFETCH(int, signal);
        QFETCH(int, target);
        QFETCH(bool, endsSandboxed);
        if (target > 0 && ::geteuid() == 0)
            QSKIP("as root the engine runs without its sandbox: it has no zygote nor namespace helper");
        if (!endsSandboxed && ::geteuid() != 0)
            QSKIP("the sandboxed page's process handles this signal and goes on playing");
        Install();
        MakeMovie({QStringLiteral("fscommand"), app_ + "menu.swf", QStringLiteral("premier")});
        QVERIFY(WriteFile(app_ + "menu.ini", "[Menu]\r\nCaption=Essai\r\n[Command]\r\npremier=outils/note.sh\r\n"));
        const QString record = dir_->filePath(QStringLiteral("note.txt"));
        QVERIFY(korvane_test::WriteRecordingProgram(app_ + "outils/note.sh", record));
        const QString line = "note.sh|" + app_ + "outils|0\n";

        QProcess process;
        Start(process);
        QByteArray output;
        qsizetype at = 0;
        const QList<qint64> first = PageProcesses(process, output, at);
        QVERIFY2(!first.isEmpty(), output.constData());
        QVERIFY2(target < first.size(), qPrintable("no such helper: " + output));
        QTRY_COMPARE_WITH_TIMEOUT(Recorded(record), line, 60000);

        const qint64 victim = target == 0 ? first[0] : target == 1 ? first[1] : first.last();
        QCOMPARE(::kill(pid_t(victim), signal), 0);
        const QList<qint64> second = PageProcesses(process, output, at);
        QVERIFY2(!second.isEmpty(), output.constData());
        QTRY_COMPARE_WITH_TIMEOUT(Recorded(record), line + line, 60000);
        QVERIFY(second[0] != first[0]);
        QVERIFY(Gone(first[0]));
        // The sandbox as before: helpers where there were.
        QCOMPARE(second.size(), first.size());
        QCOMPARE(process.state(), QProcess::Running);
        Stop(process);
        QCOMPARE(Messages(), (QStringList{kRepair, "plain|Essai|" + QString::fromUtf8(menu::kPlayerRestarting)}));
    }

    // A player that stops again and again is left stopped after the third time in a minute: the
    // user is told, and the launcher stays until closed.
    void aPlayerThatKeepsStoppingIsGivenUp()
    {
        Install();
        MakeMovie({QStringLiteral("fscommand"), app_ + "menu.swf", QStringLiteral("premier")});
        QVERIFY(WriteFile(app_ + "menu.ini", "[Menu]\r\nCaption=Essai\r\n"));
        QProcess process;
        Start(process);
        QByteArray output;
        qsizetype at = 0;
        for (int stop = 0; stop < 3; ++stop) {
            const QList<qint64> page = PageProcesses(process, output, at);
            QVERIFY2(!page.isEmpty(), output.constData());
            QCOMPARE(::kill(pid_t(page[0]), SIGKILL), 0);
        }
        QVERIFY2(ReadOn(process, output, "it is not restarted again", at) >= 0, output.constData());
        const QString restarting = "plain|Essai|" + QString::fromUtf8(menu::kPlayerRestarting);
        QTRY_COMPARE_WITH_TIMEOUT(Messages().size(), 4, 10000);
        QCOMPARE(Messages(), (QStringList{kRepair, restarting, restarting, "plain|Essai|" + QString::fromUtf8(menu::kPlayerGaveUp)}));
        QCOMPARE(process.state(), QProcess::Running);
        Stop(process);
    }

    // A movie whose header reads but whose data does not: told in the words of any damaged movie
    // once the engine finds it, never a blank window without a word.
    void aDamagedMovieWithAGoodHeaderIsTold_data()
    {
        QTest::addColumn<bool>("stage");  // valid stage fields before the random bytes
        QTest::newRow("random bytes after the header") << false;
        QTest::newRow("random tags after the stage") << true;
    }
    void aDamagedMovieWithAGoodHeaderIsTold()
    {
        QFETCH(bool, stage);
        Install();
        std::mt19937 random(48);
        QByteArray body;
        if (stage)  // a 200 x 150 stage (a rectangle of 15-bit fields), 24 frames a second, 1 frame
            body = QByteArray::fromHex("780001f4000005dc0000180100");
        for (int i = 0; i < 3000; ++i)
            body += char(random() & 0xFF);
        QByteArray file = "FWS\x0a" + QByteArray(4, '\0') + body;
        qToLittleEndian<quint32>(quint32(file.size()), file.data() + 4);
        QVERIFY(WriteFile(app_ + "menu.swf", file));
        QVERIFY(WriteFile(app_ + "menu.ini", "[Menu]\r\nCaption=Essai\r\n"));
        QProcess process;
        Start(process);
        QTRY_VERIFY_WITH_TIMEOUT(Messages().size() >= 2, 60000);
        const bool running = process.state() == QProcess::Running;
        Stop(process);
        QCOMPARE(Messages(), (QStringList{kRepair, "error|Essai|Erreur lors du chargement de l'animation menu.swf : " +
                                                       QString::fromUtf8(menu::kDamagedMovie) + "."}));
        QVERIFY(running);
    }

    // A settings file that cannot be read is told once at start, the movie plays with the
    // defaults, and a pipe does not hold the start up.
    void anUnreadableSettingsFileIsToldOnce_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QString>("cause");
        QTest::newRow("a pipe") << true << "ce n'est pas un fichier ordinaire";
        QTest::newRow("a folder") << false << "c'est un dossier";
    }
    void anUnreadableSettingsFileIsToldOnce()
    {
        QFETCH(bool, pipe);
        QFETCH(QString, cause);
        Install();
        MakeMovie({QStringLiteral("repeat"), app_ + "menu.swf", QStringLiteral("hello")});
        if (pipe)
            QCOMPARE(::mkfifo((app_ + "menu.ini").toUtf8().constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(app_ + "menu.ini"));
        QProcess process;
        Start(process);
        const QByteArray output = ReadUntil(process, "FSCommand: hello");
        QVERIFY2(output.contains("FSCommand: hello"), output.constData());
        QTRY_VERIFY_WITH_TIMEOUT(Messages().size() >= 4, 30000);
        Stop(process);
        const QStringList messages = Messages();
        QCOMPARE(messages.mid(0, 2), (QStringList{kRepair, "plain|menu|Le fichier de paramètres " + app_ + "menu.ini ne peut pas être lu (" +
                                                              cause + ") : les paramètres par défaut s'appliquent."}));
        for (const QString& message : messages.mid(2))
            QCOMPARE(message, QStringLiteral("plain||Non trouvé : hello"));
    }

    // A program the movie starts gets the environment the user started the launcher with: none of
    // what the launcher set for its engine, and the user's own settings of those as they were.
    void startedProgramsGetTheUsersEnvironment()
    {
        Install();
        MakeMovie({QStringLiteral("fscommand"), app_ + "menu.swf", QStringLiteral("lancer")});
        QVERIFY(WriteFile(app_ + "menu.ini", "[Command]\r\nlancer=outils/env.sh\r\n"));
        const QString record = dir_->filePath(QStringLiteral("env.txt"));
        QDir().mkpath(app_ + "outils");
        QVERIFY(WriteFile(app_ + "outils/env.sh", "#!/bin/sh\nenv > '" + record.toUtf8() + ".part' && mv '" + record.toUtf8() +
                                                     ".part' '" + record.toUtf8() + "'\n"));
        QVERIFY(QFile::setPermissions(app_ + "outils/env.sh", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment user;
        user.insert(QStringLiteral("KORVANE_ESSAI"), QStringLiteral("la valeur de l'utilisateur"));
        // The user's own switches for the engine, which the launcher adds to its own.
        user.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-pinch"));
        QProcess process;
        Start(process, {}, user);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 60000);
        Stop(process);
        QStringList got = Recorded(record).split('\n', Qt::SkipEmptyParts);
        const QProcessEnvironment started = process.processEnvironment();
        const QStringList names{"QT_XCB_GL_INTEGRATION", "QTWEBENGINE_DISABLE_SANDBOX", "GLIBC_TUNABLES",
                                "QTWEBENGINE_CHROMIUM_FLAGS", "KORVANE_ESSAI", menu::kPlayerStopsVariable};
        for (const QString& name : names) {
            const QStringList lines = got.filter(QRegularExpression("^" + name + "="));
            const QStringList expected = started.contains(name) ? QStringList{name + "=" + started.value(name)} : QStringList();
            QCOMPARE(lines, expected);
        }
        QVERIFY(started.contains(QStringLiteral("KORVANE_ESSAI")));
    }

    // The window's size from its settings: 0 or less takes the default, a size the screen cannot
    // hold is reduced to the screen (also at 200 %, in the screen's pixels), and the movie plays
    // in it, scaled to its height (the test movie's stage is 4:3). Read from the screen of a virtual X server of the test's own (1024 x 768, or
    // 1920 x 1080 at 200 %); needs Xvfb: run as menu_sizes_e2e_tests, which names it.
    void theWindowFitsTheScreen_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QSize>("pixels");  // on the screen
        QTest::newRow("0") << QByteArray("Width=0\r\nHeght=0\r\n") << 1 << QSize(800, 600);
        QTest::newRow("-5") << QByteArray("Width=-5\r\nHeght=-5\r\n") << 1 << QSize(800, 600);
        QTest::newRow("100000") << QByteArray("Width=100000\r\nHeght=100000\r\n") << 1 << QSize(1024, 768);
        QTest::newRow("larger than the screen") << QByteArray("Width=1100\r\nHeght=500\r\n") << 1 << QSize(1024, 500);
        QTest::newRow("the default at 200 %") << QByteArray() << 2 << QSize(1600, 1080);
    }
    void theWindowFitsTheScreen()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, scale);
        QFETCH(QSize, pixels);
        const QString xvfb = qEnvironmentVariable("KORVANE_XVFB");
        if (xvfb.isEmpty())
            QSKIP("needs Xvfb: run as menu_sizes_e2e_tests");
        const korvane_test::VirtualX server(xvfb.toStdString(), scale == 1 ? 1024 : 1920, scale == 1 ? 768 : 1080);
        QVERIFY2(server.Running(), server.Problem().c_str());
        Install();
        MakeMovie({QStringLiteral("fscommand"), app_ + "menu.swf", QStringLiteral("lancer")});
        QVERIFY(WriteFile(app_ + "menu.ini", "[Menu]\r\nCaption=Essai\r\n" + settings + "[Command]\r\nlancer=outils/note.sh\r\n"));
        const QString record = dir_->filePath(QStringLiteral("note.txt"));
        QVERIFY(korvane_test::WriteRecordingProgram(app_ + "outils/note.sh", record));

        QProcessEnvironment env;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server.Display()));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        env.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QString());
        QProcess process;
        Start(process, {}, env);
        QTRY_VERIFY_WITH_TIMEOUT(Recorded(record).startsWith(QStringLiteral("note.sh|")), 60000);
        // The picture reaches the screen after the movie's first frame; once there it stays.
        constexpr quint32 kRoot = 0xFFFFFF, kStage = 0xCCE5FF;
        QString problem;
        const auto check = [&] {
            const Screen screen(QString::fromStdString(server.ScreenFile()));
            const QRect window = screen.AllBut(kRoot);
            if (window.size() != pixels)
                return QStringLiteral("the window covers %1 x %2 pixels").arg(window.width()).arg(window.height());
            // The stage keeps its shape: across the window's middle from top to bottom where the
            // window is wider than the stage.
            const int middle = window.center().x();
            if (screen.At(middle, window.top() + 2) != kStage || screen.At(middle, window.bottom() - 2) != kStage)
                return QStringLiteral("the movie does not reach the window's top and bottom");
            return QString();
        };
        QDeadlineTimer deadline(60000);
        while (!(problem = check()).isEmpty() && !deadline.hasExpired())
            QTest::qWait(100);
        const bool running = process.state() == QProcess::Running;
        Stop(process);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(running);
    }

    // An engine that cannot start ends the program from inside Qt: the user is told why first.
    void anEngineThatCannotStartIsReportedBeforeTheLauncherEnds()
    {
        Install();
        MakeMovie({QStringLiteral("fscommand"), app_ + "menu.swf", QStringLiteral("hello")});
        QProcessEnvironment broken;
        broken.insert(QStringLiteral("QTWEBENGINE_RESOURCES_PATH"), dir_->filePath(QStringLiteral("vide")));
        QProcess process;
        Start(process, {}, broken);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        const QStringList messages = Messages();
        QVERIFY2(!messages.isEmpty() &&
                     messages.last().startsWith(QStringLiteral("error|menu|Le lecteur Flash ne peut pas démarrer : ")),
                 qPrintable(messages.join('\n')));
    }

    // Whatever keeps the control from registering, each cause is told once, between the three
    // repair messages and the final one, and the launcher ends with exit code 0.
    void aControlThatNeverRegistersEndsWithExitCodeZero_data()
    {
        QTest::addColumn<bool>("realControl");
        QTest::addColumn<QString>("why");  // after "… a échoué : "; %1 is the program's folder
        QTest::newRow("a control without its entry point")
            << false << QStringLiteral("%1Flash.ocx ne contient pas le point d'entrée DllRegisterServer.");
        // No registry anywhere and no home folder to write one in.
        QTest::newRow("the real control, no home folder")
            << true
            << QStringLiteral("DllRegisterServer de %1Flash.ocx a échoué (code 0x80004005) : Dossier de configuration "
                              "introuvable : ni XDG_CONFIG_HOME ni HOME ne désignent un dossier.");
    }
    void aControlThatNeverRegistersEndsWithExitCodeZero()
    {
        QFETCH(bool, realControl);
        QFETCH(QString, why);
        Install(realControl);
        if (!realControl)
            QVERIFY(QFile::copy(QStringLiteral(KORVANE_FIXTURE_DIR "/libkorvane_fixture_noentry.so"), app_ + "Flash.ocx"));
        MakeMovie({QStringLiteral("fscommand"), app_ + "menu.swf", QStringLiteral("hello")});
        QProcessEnvironment noHome;
        if (realControl) {
            // Empty, as unset: neither names a folder.
            noHome.insert(QStringLiteral("HOME"), QString());
            noHome.insert(QStringLiteral("XDG_CONFIG_HOME"), QString());
        }
        QProcess process;
        Start(process, {}, noHome);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString cause = "error|menu|L'enregistrement du lecteur Flash a échoué : " + why.arg(app_);
        QCOMPARE(Messages(), (QStringList{kRepair, cause, kRepair, kRepair,
                                          QStringLiteral("plain|menu|L'installation du player flash à échoué. Veuillez "
                                                         "l'installer manuellement avant de relancer l'application.")}));
    }

    // The movie sends a command; the settings file says what it does.
    void theMoviesCommandRunsItsActions_data()
    {
        QTest::addColumn<QByteArray>("commands");
        QTest::addColumn<bool>("exits");
        QTest::newRow("a program in a sub-folder") << QByteArray("lancer=outils\\note.sh") << false;
        QTest::newRow("a program, then exit") << QByteArray("lancer=outils/note.sh|exit") << true;
    }
    void theMoviesCommandRunsItsActions()
    {
        QFETCH(QByteArray, commands);
        QFETCH(bool, exits);
        Install();
        // Sent once where the launcher ends; over and over where it must go on answering.
        MakeMovie({exits ? QStringLiteral("fscommand") : QStringLiteral("repeat"), app_ + "menu.swf",
                   QStringLiteral("lancer")});
        QVERIFY(WriteFile(app_ + "menu.ini", "[Command]\r\n" + commands + "\r\n"));
        const QString record = dir_->filePath(QStringLiteral("note.txt"));
        QVERIFY(korvane_test::WriteRecordingProgram(app_ + "outils/note.sh", record));

        QProcess process;
        Start(process);
        const QString line = "note.sh|" + app_ + "outils|0\n";
        if (exits) {
            // The program once, then the launcher ends by itself. The program runs on its own
            // and may write its record after the launcher has ended.
            QVERIFY(process.waitForFinished(90000));
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(Recorded(record), line, 30000);
        } else {
            // Still there and answering: the command runs again each time the movie sends it.
            QTRY_VERIFY_WITH_TIMEOUT(Recorded(record).startsWith(line + line), 90000);
            QCOMPARE(process.state(), QProcess::Running);
            Stop(process);
        }
        QCOMPARE(Messages(), QStringList{kRepair});
    }

    void aMissingFileLeavesTheBareWindowOpen_data()
    {
        korvane_test::AddMissingFileRows();
    }
    void aMissingFileLeavesTheBareWindowOpen()
    {
        QFETCH(bool, control);
        QFETCH(QString, missing);
        Install(control);
        QProcess process;
        Start(process);
        QTRY_VERIFY_WITH_TIMEOUT(!Messages().isEmpty(), 30000);
        const bool running = process.state() == QProcess::Running;
        Stop(process);
        QCOMPARE(Messages(), QStringList{"plain|menu|" + app_ + missing + " introuvable."});
        QVERIFY(running);
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    }

    static QRect Extents(const QJsonValue& value)
    {
        const QJsonObject o = value.toObject();
        return QRect(o["x"].toInt(), o["y"].toInt(), o["width"].toInt(), o["height"].toInt());
    }
    static QStringList Names(const QJsonObject& tree)
    {
        QStringList names;
        for (const QJsonValue& b : tree["buttons"].toArray()) {
            if (b["states"].toArray().contains(QStringLiteral("focusable")))
                names << b["name"].toString();
        }
        return names;
    }
    static QJsonObject Button(const QJsonObject& tree, const QString& name)
    {
        for (const QJsonValue& b : tree["buttons"].toArray()) {
            if (b["name"].toString() == name)
                return b.toObject();
        }
        return {};
    }

    void theMenusButtonsReachTheAccessibilityBus_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("100 %") << 1;
        QTest::newRow("200 %") << 2;
    }
    // The suite's menu, on a virtual X server at 100 % and 200 %: its seven buttons as named push
    // buttons where they are drawn, the first one focused, Tab and Shift+Tab raising focus events
    // on the next ones in order, and a press through the bus starting the calculator.
    void theMenusButtonsReachTheAccessibilityBus()
    {
        QFETCH(int, scale);
        korvane_test::AccessibleDesktop desktop(dir_->filePath(QStringLiteral("bus")), 2000, 1400);
        KORVANE_NEEDS_ACCESSIBLE_DESKTOP(desktop, "menu_a11y_e2e_tests");
        korvane_test::AccessibilityBus& bus = desktop.Bus();
        Install();
        QVERIFY(QFile::copy(kBuild + "menu.swf", app_ + "menu.swf"));
        const QString record = dir_->filePath(QStringLiteral("started.txt"));
        QVERIFY(korvane_test::WriteRecordingProgram(app_ + "roof_slope", record));
        QVERIFY(WriteFile(app_ + "menu.ini", "[Menu]\r\nCaption=Essai\r\n[Command]\r\npente_toit=roof_slope\r\n"));

        QProcessEnvironment env = bus.Environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        env.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QString());
        QProcess process;
        Start(process, {}, env);

        QStringList names;
        for (const korvane::CalculatorRow& row : korvane::kCalculators)
            names << QString::fromUtf8(row.caption);
        names << QString::fromUtf8(korvane::kQuitCaption);
        const QJsonObject tree = bus.Probe(QStringList{"tree-focused", "Essai"} + names);
        QVERIFY2(bus.Problem().isEmpty(), qPrintable(bus.Problem()));
        // The window alone, a frame named by its caption: nothing of the web engine's own.
        QCOMPARE(tree["windows"].toArray(), QJsonArray({QJsonArray{"frame", "Essai"}}));
        QCOMPARE(Names(tree), names);
        QVERIFY(Button(tree, names[0])["states"].toArray().contains(QStringLiteral("focused")));
        const QJsonObject installation = Button(tree, "Installation");
        QVERIFY(!installation.isEmpty());
        QVERIFY(!installation["states"].toArray().contains(QStringLiteral("focusable")));

        // Each button's extents on the screen lie on the button drawn there: just inside every
        // side is the button, just outside the menu's background. The picture reaches the
        // screen after the movie's first frame; once there it stays.
        constexpr quint32 kBackground = menu::look::kBackground.Rgb();
        QString problem;
        const auto check = [&] {
            const Screen screen(QString::fromStdString(desktop.ScreenFile()));
            for (const QString& name : names) {
                const QRect r = Extents(Button(tree, name)["extents"]);
                const QPoint inside[] = {{r.left() + 4 * scale, r.center().y()}, {r.right() - 4 * scale, r.center().y()},
                                         {r.center().x(), r.top() + 4 * scale}, {r.center().x(), r.bottom() - 4 * scale}};
                const QPoint outside[] = {{r.left() - 4 * scale, r.center().y()}, {r.right() + 4 * scale, r.center().y()},
                                          {r.center().x(), r.top() - 4 * scale}, {r.center().x(), r.bottom() + 4 * scale}};
                for (int side = 0; side < 4; ++side) {
                    if (screen.At(inside[side].x(), inside[side].y()) == kBackground ||
                        screen.At(outside[side].x(), outside[side].y()) != kBackground)
                        return QStringLiteral("%1's extents (%2, %3, %4 x %5) are not where it is drawn")
                            .arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
                }
            }
            return QString();
        };
        QDeadlineTimer deadline(60000);
        while (!(problem = check()).isEmpty() && !deadline.hasExpired())
            QTest::qWait(100);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The first button's box, grown by half its outline on every side.
        const QRect first = Extents(Button(tree, names[0])["extents"]);
        const menu::look::Box box = menu::look::CalculatorBox(0, int(std::size(korvane::kCalculators)));
        QCOMPARE(first.size(), QSize(box.width + menu::look::kButtonLinePx, box.height + menu::look::kButtonLinePx) * scale);

        // Tab goes round all of them in order and back to the first; Shift+Tab goes back round.
        // One focus event for each press, from the button in the tree: nothing else takes the
        // focus on the way, the web engine's own document least of all.
        const qsizetype n = names.size();
        const QJsonObject tabs = bus.Probe({"tab", "Essai", QString::number(n)});
        QVERIFY2(bus.Problem().isEmpty(), qPrintable(bus.Problem()));
        QJsonArray round;
        for (qsizetype i = 1; i <= n; ++i)
            round.append(names[i % n]);
        QCOMPARE(tabs["focused"].toArray(), round);
        QCOMPARE(tabs["strays"].toArray(), QJsonArray());
        const QJsonObject back = bus.Probe({"tab", "Essai", "2", "back"});
        QVERIFY2(bus.Problem().isEmpty(), qPrintable(bus.Problem()));
        QCOMPARE(back["focused"].toArray(), QJsonArray({names[n - 1], names[n - 2]}));
        QCOMPARE(back["strays"].toArray(), QJsonArray());

        bus.Probe({"press", "Pente de toit"});
        QVERIFY2(bus.Problem().isEmpty(), qPrintable(bus.Problem()));
        QTRY_VERIFY_WITH_TIMEOUT(Recorded(record).startsWith(QStringLiteral("roof_slope|")), 60000);
        Stop(process);
    }

    // Buttons captioned by an edit text, by a static text and by nothing; a press through the
    // bus runs the movie's own action; a button the next frame removes goes, one it adds comes.
    void aMoviesButtonsFollowItsTimelineOnTheAccessibilityBus()
    {
        korvane_test::AccessibleDesktop desktop(dir_->filePath(QStringLiteral("bus")), 1024, 768);
        KORVANE_NEEDS_ACCESSIBLE_DESKTOP(desktop, "menu_a11y_e2e_tests");
        korvane_test::AccessibilityBus& bus = desktop.Bus();
        Install();
        MakeMovie({QStringLiteral("buttons"), app_ + "menu.swf", QStringLiteral("essai")});
        QVERIFY(WriteFile(app_ + "menu.ini", "[Menu]\r\nCaption=Boutons\r\nWidth=400\r\nHeght=400\r\n"));
        QProcessEnvironment env = bus.Environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess process;
        Start(process, {}, env);

        const QJsonObject before = bus.Probe({"tree", "Boutons", "Texte modifiable", "Texte statique", "Bouton 3", "Suivant"});
        QVERIFY2(bus.Problem().isEmpty(), qPrintable(bus.Problem()));
        // The 200 x 150 stage in the 400 x 400 window: twice its size, 50 pixels down.
        const QRect window = Extents(before["frame"]);
        QCOMPARE(window.size(), QSize(400, 400));
        QCOMPARE(Extents(Button(before, "Texte statique")["extents"]),
                 QRect(window.topLeft() + QPoint(208, 58), QSize(184, 64)));

        bus.Probe({"press", "Texte modifiable"});
        QVERIFY2(bus.Problem().isEmpty(), qPrintable(bus.Problem()));
        const QByteArray output = ReadUntil(process, "FSCommand: essai");
        QVERIFY2(output.contains("FSCommand: essai"), output.constData());

        bus.Probe({"press", "Suivant"});
        QVERIFY2(bus.Problem().isEmpty(), qPrintable(bus.Problem()));
        const QJsonObject after = bus.Probe({"tree", "Boutons", "Texte modifiable", "Texte statique", "Bouton 3", "Ajouté"});
        QVERIFY2(bus.Problem().isEmpty(), qPrintable(bus.Problem()));
        QCOMPARE(Extents(Button(after, "Ajouté")["extents"]), QRect(window.topLeft() + QPoint(8, 228), QSize(184, 64)));
        Stop(process);
    }
};

QTEST_GUILESS_MAIN(MenuEndToEndTest)
#include "menu_e2e_test.moc"
