// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The address scheme the player page, the engine's files and the movie are served through.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace flashocx {

// The address scheme the player is served through, and its one host.
inline constexpr char kPlayerScheme[] = "korvane-flash";
inline constexpr char kPlayerHost[] = "player";

// Registers the scheme with the engine, unless it knows it already; true when it knows it.
bool RegisterPlayerScheme();
// Whether the engine knows the scheme.
bool PlayerSchemeRegistered();

// Serves the player page, the engine's files and the one movie being played, read from disk;
// every other address of the scheme is refused. The page thus reads no local file at all.
class PlayerScheme : public QWebEngineUrlSchemeHandler {
public:
    explicit PlayerScheme(const QString& folder) : folder_(folder) {}

    // The address of the player page.
    static QUrl PlayerUrl();
    // The movie file now served, and the address the page reads it from. With bytes, these are
    // served under the file's name instead of the file.
    QUrl SetMovie(const QString& file, const QByteArray& bytes = {});

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    // The file behind a path of the scheme, or "" when the path names none that is served.
    QString FileFor(const QString& path) const;

    QString folder_;  // the control's folder, ending in "/"
    QString movie_;   // the movie's full path
    QString moviePath_;  // its path in the scheme
    QByteArray movieBytes_;  // served instead of the file when not empty
};

}  // namespace flashocx
