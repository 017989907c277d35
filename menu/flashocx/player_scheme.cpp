// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/flashocx/player_scheme.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <memory>

#include "menu/flashocx/engine.h"

namespace flashocx {

// The player's scheme is known to the engine only when registered before the engine starts,
// which happens with the first profile of the process. The control library is loaded after the
// application exists, but before any profile of ours: registering just before it is early
// enough. In a host that started the engine before loading the control it is too late: the
// control then does not play (see FlashControl), rather than fall back on reading files.
bool RegisterPlayerScheme()
{
    const QByteArray name(kPlayerScheme);
    if (QWebEngineUrlScheme::schemeByName(name).name() != name) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        // A secure context, as the local page was; no access to local files or local schemes.
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
    return QWebEngineUrlScheme::schemeByName(name).name() == name;
}

bool PlayerSchemeRegistered()
{
    return QWebEngineUrlScheme::schemeByName(kPlayerScheme).name() == kPlayerScheme;
}

QUrl PlayerScheme::PlayerUrl()
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kPlayerScheme));
    url.setHost(QString::fromLatin1(kPlayerHost));
    url.setPath(QStringLiteral("/player.html"));
    return url;
}

QUrl PlayerScheme::SetMovie(const QString& file, const QByteArray& bytes)
{
    movie_ = file;
    movieBytes_ = bytes;
    // Under its own name: the engine and the movie's scripts see the file's name, as they would
    // with the file itself.
    moviePath_ = QStringLiteral("/movie/") + QFileInfo(file).fileName();
    QUrl url = PlayerUrl();
    url.setPath(moviePath_);
    return url;
}

QString PlayerScheme::FileFor(const QString& path) const
{
    if (path == QLatin1String("/player.html"))
        return folder_ + QStringLiteral("player.html");
    if (!movie_.isEmpty() && path == moviePath_)
        return movie_;
    // The engine's own files: plain names in its folder, nothing below or above it.
    static const QString kEngine = QStringLiteral("/ruffle/");
    if (path.startsWith(kEngine)) {
        const QString name = path.mid(kEngine.size());
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
            name != QLatin1String(".."))
            return folder_ + QStringLiteral("ruffle/") + name;
    }
    return QString();
}

void PlayerScheme::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    const QString file = job->requestMethod() == "GET" && url.host() == QLatin1String(kPlayerHost)
                             ? FileFor(url.path(QUrl::FullyDecoded))
                             : QString();
    std::unique_ptr<QIODevice> device;
    if (file == movie_ && !movieBytes_.isEmpty())
        device = std::make_unique<QBuffer>(&movieBytes_);
    else
        device = std::make_unique<QFile>(file);
    if (file.isEmpty() || !QFileInfo(file).isFile() || !device->open(QIODevice::ReadOnly)) {
        qCInfo(lcFlash) << "the player has no such file:" << url.toString();
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QByteArray type = "application/octet-stream";
    if (file.endsWith(QLatin1String(".html")))
        type = "text/html";
    else if (file.endsWith(QLatin1String(".js")))
        type = "text/javascript";
    else if (file.endsWith(QLatin1String(".wasm")))
        type = "application/wasm";
    else if (file == movie_)
        type = "application/x-shockwave-flash";
    device->setParent(job);
    job->reply(type, device.release());
}

}  // namespace flashocx
