// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The commands of the suite (korvane, the link to the launcher, and every program) started as a
// user or a script would: --help and --version answer on standard output without a display and
// without a window, and without a display a program says so in one French line on standard error
// and ends with status 1, never with Qt's abort.
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>

#include "generated/calculators.h"

namespace {

struct Outcome {
    int status = -1;
    bool crashed = false;
    QString out;
    QString error;
};

enum class Display { None, Unreachable, WaylandWithoutCompositor, OffscreenWithProbe };

struct Case {
    const char* name;
    QStringList arguments;
    Display display;
    int status;
    // The first line of standard output and of standard error, "" for a stream that stays empty;
    // %1 is the command's name.
    const char* out;
    const char* error;
    // The program opens its window (a calculator; the launcher's web engine is left out): its
    // first line is the probe's "caption=" and the window's caption.
    bool windowShows = false;
};

class ProgramCommands : public ::testing::Test {
protected:
    Outcome Start(const QString& program, const QStringList& arguments, Display display) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                                 "QT_PLUGIN_PATH", "QT_QPA_GENERIC_PLUGINS"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), folder_.path());
        // A runtime folder of the test's own, where no compositor listens.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.path());
        switch (display) {
        case Display::None:
            break;
        case Display::Unreachable:
            // No X server uses the last display number.
            environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":65535"));
            break;
        case Display::WaylandWithoutCompositor:
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-korvane"));
            break;
        case Display::OffscreenWithProbe:
            // A window that shows is reported by the probe ("caption=…"), which then ends the program.
            // Only a build with the probe (not the sanitizer build) has rows that ask for it.
#ifdef KORVANE_PROBE_PLUGIN_DIR
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(KORVANE_PROBE_PLUGIN_DIR));
            environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("windowprobe"));
#endif
            break;
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder_.path());
        process.start(program, arguments);
        process.closeWriteChannel();
        Outcome run;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << program.toStdString() << " did not end";
            return run;
        }
        run.crashed = process.exitStatus() != QProcess::NormalExit;
        run.status = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.error = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QTemporaryDir folder_;
};

TEST_F(ProgramCommands, AnswerAndStopAsCommands)
{
    ASSERT_TRUE(folder_.isValid());
    // "korvane" is the launcher started by the link the package puts in the search path.
    const QString link = folder_.filePath(QStringLiteral("korvane"));
    ASSERT_TRUE(QFile::link(QStringLiteral(KORVANE_SUITE_BUILD_DIR "/menu"), link));
    QStringList commands{link};
    for (const QString& program : QStringLiteral(KORVANE_PROGRAMS).split(QLatin1Char(' ')))
        commands << QStringLiteral(KORVANE_SUITE_BUILD_DIR "/") + program;
    // The launcher's link, the launcher and every calculator of the table.
    ASSERT_EQ(commands.size(), qsizetype(2 + std::size(korvane::kCalculators)));

    const char* noDisplay = "%1 : aucun affichage graphique n'est accessible ; ce programme a besoin d'un "
                            "affichage X11 (DISPLAY).";
    const std::vector<Case> cases = {
        {"--help without a display", {QStringLiteral("--help")}, Display::None, 0,
         "Utilisation : %1 [--help | --version]", ""},
        {"--version without a display", {QStringLiteral("--version")}, Display::None, 0, "%1 " KORVANE_VERSION, ""},
        {"--help after another argument", {QStringLiteral("-reverse"), QStringLiteral("--help")},
         Display::Unreachable, 0, "Utilisation : %1 [--help | --version]", ""},
        {"no display", {}, Display::None, 1, "", noDisplay},
        {"an X server that does not answer", {QStringLiteral("un-argument")}, Display::Unreachable, 1, "",
         noDisplay},
        {"Wayland chosen, and no compositor", {}, Display::WaylandWithoutCompositor, 1, "",
         "%1 : aucun affichage graphique n'est accessible ; ce programme a besoin d'un affichage Wayland "
         "(WAYLAND_DISPLAY)."},
#ifdef KORVANE_PROBE_PLUGIN_DIR
        {"--help opens no window where one could", {QStringLiteral("--help")}, Display::OffscreenWithProbe, 0,
         "Utilisation : %1 [--help | --version]", ""},
        // What the probe sees of a program that does open its window, on the platform tests use.
        {"offscreen still opens the window", {}, Display::OffscreenWithProbe, 0, "caption=", "", true},
#endif
    };
    for (const QString& command : commands) {
        const QString name = QFileInfo(command).fileName();
        for (const Case& c : cases) {
            if (c.windowShows && (name == QLatin1String("menu") || name == QLatin1String("korvane")))
                continue;
            SCOPED_TRACE((name + QStringLiteral(": ") + QString::fromUtf8(c.name)).toStdString());
            const Outcome run = Start(command, c.arguments, c.display);
            EXPECT_FALSE(run.crashed);
            EXPECT_EQ(run.status, c.status);
            const QString out = QString::fromUtf8(c.out).replace(QStringLiteral("%1"), name);
            const QString error = QString::fromUtf8(c.error).replace(QStringLiteral("%1"), name);
            const QString firstLine = run.out.section(QLatin1Char('\n'), 0, 0);
            if (c.windowShows)
                EXPECT_TRUE(firstLine.startsWith(out) && firstLine.size() > out.size()) << firstLine.toStdString();
            else
                EXPECT_EQ(firstLine.toStdString(), out.toStdString());
            EXPECT_EQ(run.out.isEmpty(), out.isEmpty()) << run.out.toStdString();
            if (error.isEmpty()) {
                EXPECT_EQ(run.error.toStdString(), "");
            } else {
                // One line, the whole of standard error.
                EXPECT_EQ(run.error.toStdString(), (error + QLatin1Char('\n')).toStdString());
            }
            if (!c.windowShows) {
                EXPECT_FALSE(run.out.contains(QStringLiteral("caption="))) << "a window showed";
            }
        }
    }
}

}  // namespace
