// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/flashocx/player_page.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>

#include "menu/flashocx/engine.h"

namespace flashocx {

bool MayOpenOnDesktop(const QUrl& url)
{
    // The desktop would open any address with whatever program handles it: a local file, a
    // script, another program's own scheme. A movie only links to web pages and mail.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
}

namespace {

void OpenOnDesktop(const QUrl& url, const std::function<void(const QUrl&)>& opener)
{
    if (!MayOpenOnDesktop(url)) {
        qCWarning(lcFlash).noquote() << "refused to open a link that is neither a web page nor mail:" << url.toString();
        return;
    }
    qCInfo(lcFlash) << "opening in the browser:" << url.toString();
    if (opener)
        opener(url);
    else
        QDesktopServices::openUrl(url);
}

}  // namespace

PlayerPage::PlayerPage(QWebEngineProfile* profile, const QUrl& player, QObject* parent)
    : QWebEnginePage(profile, parent), player_(player)
{
}

bool PlayerPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (!isMainFrame || url == player_)
        return true;
    OpenOnDesktop(url, openLink);
    return false;
}

namespace {

// A window the movie asks for (a link with a target): its first address goes to the browser.
class LinkPage : public QWebEnginePage {
public:
    LinkPage(QWebEngineProfile* profile, PlayerPage* parent) : QWebEnginePage(profile, parent), player_(parent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        OpenOnDesktop(url, player_->openLink);
        deleteLater();
        return false;
    }

private:
    PlayerPage* player_;
};

}  // namespace

QWebEnginePage* PlayerPage::createWindow(WebWindowType)
{
    return new LinkPage(profile(), this);
}

void PlayerPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                          const QString& source)
{
    // The engine styles its console lines ("%cINFO%c text color: …"): keep the text only.
    QString text = message;
    if (text.contains(QLatin1String("%c"))) {
        const qsizetype styles = text.indexOf(QRegularExpression(QStringLiteral(" (color|background):")));
        if (styles > 0)
            text.truncate(styles);
        text.remove(QLatin1String("%c"));
    }
    const QString where = QFileInfo(source).fileName() + QLatin1Char(':') + QString::number(line);
    const bool expected = audioOff && text.contains(QLatin1String("Unable to create audio backend"));
    // The engine goes on after a movie's tags fail to read, drawing nothing more of it: its error
    // is the only sign of a damaged movie.
    static const QRegularExpression damaged(QStringLiteral("tag_utils\\.rs|reading tag|pars(e|ing) (the )?(SWF|tag|movie)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The engine writes its own level into the line ("ERROR …"), whatever the console's.
    const bool error = level == ErrorMessageLevel || text.trimmed().startsWith(QLatin1String("ERROR"));
    if (error && onMovieDamaged && text.contains(damaged))
        onMovieDamaged(text.trimmed());
    if (level == ErrorMessageLevel && !expected)
        qCWarning(lcFlash).noquote() << text.trimmed() << "(" << where << ")";
    else
        qCInfo(lcFlash).noquote() << text.trimmed() << "(" << where << ")";
}

void Bridge::fsCommand(const QString& command, const QString& args)
{
    if (onCommand)
        onCommand(command, args);
}

void Bridge::ready()
{
    if (onReady)
        onReady();
}

void Bridge::playerFailed(const QString& detail)
{
    if (onPlayerFailed)
        onPlayerFailed(detail);
}

void Bridge::movieFailed(const QString& detail)
{
    if (onMovieFailed)
        onMovieFailed(detail);
}

void Bridge::buttonsShown(int set)
{
    if (onButtonsShown)
        onButtonsShown(set);
}

void Bridge::buttonFocused(int index)
{
    if (onButtonFocused)
        onButtonFocused(index);
}

}  // namespace flashocx
