// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/app/korvane_application.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QSpacerItem>
#include <QTranslator>

#include <cstdio>
#include <stdexcept>

#include "common/app/window_title.h"
#include "common/core/errors.h"

namespace korvane {

namespace {

// Room for a title bar caption in a message box: the caption in a typical title bar face, and
// the title bar's buttons and margins.
int CaptionWidth(const QString& caption)
{
    QFont titleFont(QStringLiteral("Sans Serif"));
    titleFont.setPointSize(10);
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(caption) + 120;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const TApplication::MessageBoxData& box, QWidget* parent)
{
    auto message = std::make_unique<QMessageBox>(box.icon, box.title, box.text, QMessageBox::Ok, parent);
    message->setTextFormat(Qt::PlainText);
    // A message box sizes itself for its text only, and the window manager cuts a longer
    // caption ("Calc… rtier"): a spacer row keeps the box as wide as its caption needs.
    if (auto* grid = qobject_cast<QGridLayout*>(message->layout())) {
        grid->addItem(new QSpacerItem(CaptionWidth(box.title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return message;
}

TApplication& Application()
{
    static TApplication application;
    return application;
}

void TApplication::Initialize()
{
    // Qt's own texts (a field's context menu, the buttons of the message boxes) in French, like
    // every text of the programs.
    static QTranslator qtFrench;
    if (qtFrench.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtFrench);
    KeepExactWindowTitles();

    const QString log = qEnvironmentVariable("KORVANE_MESSAGE_LOG");
    if (!log.isEmpty()) {
        SetPresenter([log](const MessageBoxData& box) {
            QFile file(log);
            if (file.open(QIODevice::Append | QIODevice::Text)) {
                const char* icon = box.icon == QMessageBox::Critical ? "error" : "plain";
                file.write(QStringLiteral("%1|%2|%3\n").arg(QLatin1String(icon), box.title, box.text).toUtf8());
            }
        });
    }
}

void TApplication::SetTitle(const QString& title)
{
    // Only the title itself: Qt appends a display name to every window title that does not end
    // with it ("Menu — menu").
    title_ = title;
}

void TApplication::ShowException(const std::exception& error)
{
    // Our own errors carry their whole message; what() would cut a pasted text at a NUL byte.
    const auto* own = dynamic_cast<const Exception*>(&error);
    const QString text = QString::fromStdString(ErrorReportText(own ? own->Message() : error.what()));
    Present({QMessageBox::Critical, title_, text});
}

void TApplication::ShowMessage(const QString& text)
{
    Present({QMessageBox::NoIcon, title_, text});
}

QMessageBox* TApplication::ShowNotice(const QString& text, QWidget* owner)
{
    const MessageBoxData box{QMessageBox::NoIcon, title_, text};
    if (presenter_) {
        presenter_(box);
        return nullptr;
    }
    QMessageBox* notice = MakeMessageBox(box, owner).release();
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setWindowModality(Qt::NonModal);
    notice->show();
    return notice;
}

void TApplication::Present(const MessageBoxData& box)
{
    if (presenter_) {
        presenter_(box);
        return;
    }
    MakeMessageBox(box, QApplication::activeWindow())->exec();
}

void ReportHandlerError(std::exception_ptr error) noexcept
{
    try {
        // A floating-point fault has already reset the unit to the process default where it was
        // raised (the direction a calculation set survives it).
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Application().ShowException(e);
        } catch (...) {
            Application().ShowException(std::runtime_error("Erreur inconnue"));
        }
    } catch (...) {
        // Reporting failed too (no memory for the box): nothing more can be shown.
        std::fputs("korvane: an error could not be reported\n", stderr);
    }
}

}  // namespace korvane
