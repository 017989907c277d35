// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// For whole-program tests: lays out the launcher in a folder as a user would install it.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

namespace korvane_test {

inline bool CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + "/" + entry.fileName();
        if (entry.isDir() ? !CopyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// Copies the control library, its player page and the engine from the build into app (a
// folder path ending in "/"); the program itself too when withProgram is set.
inline bool InstallLauncher(const QString& build, const QString& app, bool withProgram)
{
    QDir().mkpath(app);
    return (!withProgram || QFile::copy(build + "menu", app + "menu")) &&
           QFile::copy(build + "Flash.ocx", app + "Flash.ocx") &&
           QFile::copy(build + "player.html", app + "player.html") && CopyTree(build + "ruffle", app + "ruffle");
}

// A program of the test's own for the launcher to start: it appends a line
// "name|working folder|argument count" to the file record.
inline bool WriteRecordingProgram(const QString& path, const QString& record)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("#!/bin/sh\nprintf '%s|%s|%s\\n' \"$(basename \"$0\")\" \"$PWD\" \"$#\" >> '" + record.toUtf8() + "'\n");
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The rows of a test of a missing file that stops the launcher's start: the control library
// missing (the movie there), or the movie missing (the control there). Columns: control, whether
// the control library is placed; missing, the file's name.
inline void AddMissingFileRows()
{
    QTest::addColumn<bool>("control");
    QTest::addColumn<QString>("missing");
    QTest::newRow("control file") << false << "Flash.ocx";
    QTest::newRow("movie") << true << "menu.swf";
}

}  // namespace korvane_test
