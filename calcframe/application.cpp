#include "application.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QFontInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

#include <cstdio>

#include "errors.h"
#include "fpenv.h"

namespace calcframe {

namespace {

// The windows' face is a bitmap font with no bold cut, and Qt only emboldens outline fonts.
// Bold text is drawn the way the original desktop simulates it: a second pass one pixel to the
// right.
class BoldBitmapTextStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override
    {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        const QFont& font = painter->font();
        if (font.bold() && !QFontDatabase::isSmoothlyScalable(QFontInfo(font).family()))
            QProxyStyle::drawItemText(painter, rect.translated(1, 0), flags, palette, enabled, text, textRole);
    }
};

}  // namespace

TApplication& Application()
{
    static TApplication application;
    return application;
}

void TApplication::Initialize()
{
    // The windows are laid out to the pixel for an 8-point face 11 pixels high on 13-pixel
    // lines; the font of the fonts-wine package has those metrics.
    QFontDatabase::addApplicationFont(QStringLiteral(KORVANE_FONT_FILE));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);

    QApplication::setStyle(new BoldBitmapTextStyle(QStyleFactory::create(QStringLiteral("Windows"))));
    QApplication::setPalette(QApplication::style()->standardPalette());

    QIcon icon;
    icon.addFile(QStringLiteral(":/assets/icon-64.png"));
    icon.addFile(QStringLiteral(":/assets/icon-256.png"));
    QApplication::setWindowIcon(icon);

    // For tests that run a whole program: its message boxes are written to this file, one
    // line each ("icon|title|text"), instead of waiting for a click.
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

    const QString point = QLocale::system().decimalPoint();
    const bool single_ascii = point.size() == 1 && point.at(0).unicode() < 0x80;
    korvane::SetDecimalSeparator(single_ascii ? static_cast<char>(point.at(0).unicode()) : '.');
}

void TApplication::SetTitle(const QString& title)
{
    title_ = title;
    QGuiApplication::setApplicationDisplayName(title);
}

void TApplication::ShowException(const std::exception& error)
{
    // Our own errors carry their whole message; what() would cut a pasted text at a NUL byte.
    const auto* own = dynamic_cast<const korvane::Exception*>(&error);
    const QString text = QString::fromStdString(korvane::ErrorReportText(own ? own->Message() : error.what()));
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

}  // namespace calcframe
