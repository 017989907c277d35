// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QUrl>

namespace menu {

Q_DECLARE_LOGGING_CATEGORY(lcMenu)

void ShellExecute(const std::string& file, const std::string& folder)
{
    const QString path = QString::fromStdString(file);
    const QFileInfo info(path);
    if (!info.exists()) {
        qCInfo(lcMenu).noquote() << "not found:" << path;
        return;
    }
    if (info.isFile() && info.isExecutable()) {
        if (QProcess::startDetached(path, {}, QString::fromStdString(folder)))
            qCInfo(lcMenu).noquote() << "started:" << path;
        else
            qCInfo(lcMenu).noquote() << "cannot start:" << path;
        return;
    }
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        qCInfo(lcMenu).noquote() << "opened:" << path;
    else
        qCInfo(lcMenu).noquote() << "cannot open:" << path;
}

}  // namespace menu
