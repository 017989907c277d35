// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "menu/core/launcher_rules.h"

namespace menu {

Q_DECLARE_LOGGING_CATEGORY(lcMenu)

namespace {

// What the user started the launcher with: none of what it set since for its own engine (the
// web engine's switches, its sandbox turned off as root, drawing without OpenGL) may reach a
// program or a browser it starts.
QProcessEnvironment StartedProgramsEnvironment()
{
    QProcessEnvironment environment;
    for (const std::string& entry : UserEnvironment()) {
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos && eq > 0)
            environment.insert(QString::fromLocal8Bit(entry.substr(0, eq)), QString::fromLocal8Bit(entry.substr(eq + 1)));
    }
    return environment;
}

bool StartDetached(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(StartedProgramsEnvironment());
    return process.startDetached();
}

// A document or an address goes to the desktop's opener, as the platform's own opening would do,
// but with the user's environment; where there is none, the platform opens it as it can.
bool Open(const QString& argument, const QUrl& url, const QString& folder)
{
    const QProcessEnvironment user = StartedProgramsEnvironment();
    const QString opener =
        QStandardPaths::findExecutable(QStringLiteral("xdg-open"), user.value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts));
    if (!opener.isEmpty())
        return StartDetached(opener, {argument}, folder);
    return QDesktopServices::openUrl(url);
}

}  // namespace

void ShellExecute(const std::string& file, const std::string& folder)
{
    const QString path = QString::fromStdString(file);
    const QFileInfo info(path);
    if (!info.exists()) {
        qCInfo(lcMenu).noquote() << "not found:" << path;
        return;
    }
    if (info.isFile() && info.isExecutable()) {
        if (StartDetached(path, {}, QString::fromStdString(folder)))
            qCInfo(lcMenu).noquote() << "started:" << path;
        else
            qCInfo(lcMenu).noquote() << "cannot start:" << path;
        return;
    }
    if (Open(path, QUrl::fromLocalFile(path), QString::fromStdString(folder)))
        qCInfo(lcMenu).noquote() << "opened:" << path;
    else
        qCInfo(lcMenu).noquote() << "cannot open:" << path;
}

void OpenOnDesktop(const std::string& address)
{
    const QString text = QString::fromStdString(address);
    if (!Open(text, QUrl(text), QString()))
        qCInfo(lcMenu).noquote() << "cannot open:" << text;
}

}  // namespace menu
