#include "application.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QSpacerItem>
#include <QTranslator>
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
#include "widgets.h"
#include "window_title.h"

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

// The two link pictures, for screen readers: a link named after its site that can be pressed.
class TImageAccessible : public QAccessibleWidget {
public:
    explicit TImageAccessible(TImage* image) : QAccessibleWidget(image, QAccessible::Link) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<TImage*>(widget())->Click();
    }
};

QAccessibleInterface* AccessibleFactory(const QString& key, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (key == QLatin1String("calcframe::TImage"))
        return new TImageAccessible(static_cast<TImage*>(widget));
    // A calculator window is an application's main window: a frame to screen readers.
    if (key == QLatin1String("calcframe::TForm1"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

// Room for a title bar caption in a message box: the caption in a typical title bar face, and
// the title bar's buttons and margins.
int CaptionWidth(const QString& caption)
{
    QFont title_font(QStringLiteral("Sans Serif"));
    title_font.setPointSize(10);
    title_font.setBold(true);
    return QFontMetrics(title_font).horizontalAdvance(caption) + 120;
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
    // The windows are laid out to the pixel for an 8-point face 11 pixels high on 13-pixel
    // lines; the font of the fonts-wine package has those metrics.
    QFontDatabase::addApplicationFont(QStringLiteral(KORVANE_FONT_FILE));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);

    // Qt's own texts (a field's context menu, the buttons of the message boxes) in French, like
    // every text of the programs.
    static QTranslator qt_french;
    if (qt_french.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_french);
    QAccessible::installFactory(AccessibleFactory);
    KeepExactWindowTitles();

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
    // Only the title itself: Qt appends a display name to every window title that does not end
    // with it ("Menu — menu").
    title_ = title;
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

}  // namespace calcframe
