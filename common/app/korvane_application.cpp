#include "korvane_application.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <stdexcept>

#include "errors.h"

namespace korvane {

TApplication& Application()
{
    static TApplication application;
    return application;
}

void TApplication::Initialize()
{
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
    title_ = title;
    QGuiApplication::setApplicationDisplayName(title);
}

void TApplication::ShowException(const std::exception& error)
{
    const QString text = QString::fromStdString(ErrorReportText(error.what()));
    Present({QMessageBox::Critical, title_, text});
}

void TApplication::ShowMessage(const QString& text)
{
    Present({QMessageBox::NoIcon, title_, text});
}

void TApplication::Present(const MessageBoxData& box)
{
    if (presenter_) {
        presenter_(box);
        return;
    }
    QMessageBox message(box.icon, box.title, box.text, QMessageBox::Ok, QApplication::activeWindow());
    message.setTextFormat(Qt::PlainText);
    message.exec();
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
