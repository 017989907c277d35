// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// For whole-program tests of what a screen reader meets: a session bus of the test's own (a
// dbus-daemon that starts no service by itself), the accessibility bus on it (the desktop's
// launcher of it), a screen reader said to be running, and a reader of the accessible tree
// (atspi_probe.py, run by the system's Python, which has the AT-SPI bindings); AccessibleDesktop
// puts them on an X server of the test's own.
#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

#include "tests/support/display_servers.h"

namespace korvane_test {

class AccessibilityBus {
public:
    struct Programs {
        QString dbusDaemon, busLauncher, python, probe;
    };

    // folder: an empty folder of the test's own, for the bus's socket, a home and a runtime
    // folder; display: the X server the programs use.
    AccessibilityBus(const Programs& programs, const QString& folder, const QString& display)
        : programs_(programs), folder_(folder)
    {
        QDir().mkpath(folder + "/home");
        QDir().mkpath(folder + "/runtime");
        QFile::setPermissions(folder + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile config(folder + "/session.conf");
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:dir=" +
                     folder.toUtf8() +
                     "</listen><auth>EXTERNAL</auth>"
                     "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();

        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("DISPLAY"), display);
        env_.insert(QStringLiteral("HOME"), folder + "/home");
        env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + "/runtime");
        // The accessibility settings live in memory: the machine's own stay out and untouched.
        env_.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        env_.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        env_.remove(QStringLiteral("NO_AT_BRIDGE"));
        env_.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));

        session_.setProcessEnvironment(env_);
        session_.start(programs.dbusDaemon, {QStringLiteral("--config-file=") + folder + "/session.conf",
                                               QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QDeadlineTimer deadline(120000);
        QByteArray address;
        while (!address.contains('\n') && session_.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            session_.waitForReadyRead(1000);
            address += session_.readAllStandardOutput();
        }
        if (!address.contains('\n')) {
            problem_ = QStringLiteral("the session bus did not start: ") + session_.readAllStandardError();
            return;
        }
        env_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address.trimmed()));

        launcher_.setProcessEnvironment(env_);
        launcher_.setProcessChannelMode(QProcess::MergedChannels);
        launcher_.start(programs.busLauncher, {QStringLiteral("--launch-immediately")});
        if (!launcher_.waitForStarted()) {
            problem_ = QStringLiteral("the accessibility bus's launcher did not start");
            return;
        }
        Probe({QStringLiteral("enable")});
    }
    ~AccessibilityBus()
    {
        for (QProcess* process : {&launcher_, &session_}) {
            process->terminate();
            if (!process->waitForFinished(30000)) {
                process->kill();
                process->waitForFinished(30000);
            }
        }
    }
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // "" once the buses run and a screen reader is said to run; otherwise why not.
    const QString& Problem() const { return problem_; }
    // What a program needs to be on these buses and display.
    const QProcessEnvironment& Environment() const { return env_; }

    // Runs atspi_probe.py with arguments; its JSON answer, or an empty object with Problem() set.
    QJsonObject Probe(const QStringList& arguments)
    {
        QProcess probe;
        probe.setProcessEnvironment(env_);
        probe.start(programs_.python, QStringList{programs_.probe} + arguments);
        // The probe bounds its own waits; this only keeps a stuck one from stopping the test.
        if (!probe.waitForFinished(300000)) {
            probe.kill();
            probe.waitForFinished();
        }
        const QByteArray out = probe.readAllStandardOutput();
        if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
            problem_ = QStringLiteral("atspi_probe.py %1: %2").arg(arguments.join(' '), probe.readAllStandardError());
            return {};
        }
        problem_.clear();
        return QJsonDocument::fromJson(out).object();
    }

private:
    Programs programs_;
    QString folder_;
    QProcessEnvironment env_;
    QProcess session_;
    QProcess launcher_;
    QString problem_;
};

// What a screen reader meets, on a desktop of the test's own: an X server of the given size with
// the accessibility bus on it. The programs are named by the test's environment (KORVANE_XVFB,
// KORVANE_DBUS_DAEMON, KORVANE_ATSPI_BUS_LAUNCHER, KORVANE_PYTHON, KORVANE_ATSPI_PROBE), which the
// build sets for the tests that read the bus; when one is not named, nothing starts and Missing()
// holds.
class AccessibleDesktop {
public:
    // folder: an empty folder of the test's own, for the bus.
    AccessibleDesktop(const QString& folder, int width, int height)
    {
        const AccessibilityBus::Programs programs{
            qEnvironmentVariable("KORVANE_DBUS_DAEMON"), qEnvironmentVariable("KORVANE_ATSPI_BUS_LAUNCHER"),
            qEnvironmentVariable("KORVANE_PYTHON"), qEnvironmentVariable("KORVANE_ATSPI_PROBE")};
        const QString xvfb = qEnvironmentVariable("KORVANE_XVFB");
        missing_ = programs.dbusDaemon.isEmpty() || programs.busLauncher.isEmpty() || programs.python.isEmpty() ||
                   programs.probe.isEmpty() || xvfb.isEmpty();
        if (missing_)
            return;
        server_.emplace(xvfb.toStdString(), width, height);
        if (!server_->Running()) {
            problem_ = QString::fromStdString(server_->Problem());
            return;
        }
        bus_.emplace(programs, folder, QString::fromStdString(server_->Display()));
    }

    // The environment does not name the programs: the test is not run as one that reads the bus.
    bool Missing() const { return missing_; }
    // "" once the server and the buses run; otherwise why not.
    QString Problem() const { return bus_ ? bus_->Problem() : problem_; }
    // Once Problem() is "": the bus, and the X server's screen contents (see VirtualX).
    AccessibilityBus& Bus() { return *bus_; }
    std::string ScreenFile() const { return server_->ScreenFile(); }

private:
    bool missing_ = false;
    QString problem_;
    std::optional<VirtualX> server_;
    std::optional<AccessibilityBus> bus_;
};

}  // namespace korvane_test

// In a test function, on a desktop just made: skips the test where the environment does not name
// the desktop's programs (runAs, a string literal, names the test that does), and fails it where
// the desktop did not start. A macro, as QSKIP and QVERIFY2 return from the test function itself.
#define KORVANE_NEEDS_ACCESSIBLE_DESKTOP(desktop, runAs)                                                   \
    do {                                                                                                   \
        if ((desktop).Missing())                                                                           \
            QSKIP("needs Xvfb, a D-Bus daemon, the accessibility bus and Python's AT-SPI: run as " runAs); \
        QVERIFY2((desktop).Problem().isEmpty(), qPrintable((desktop).Problem()));                          \
    } while (false)
