#include "calcframe/application.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>

#include "calcframe/widgets.h"
#include "common/core/fpenv.h"

namespace calcframe {

namespace {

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

}  // namespace

QFont WindowFont()
{
    // The windows are laid out to the pixel for an 8-point face 11 pixels high on 13-pixel lines.
    // The face is a pixel font made as outlines: at 11 pixels each of its squares covers one
    // screen pixel whole, and on a scaled screen it grows with the window. Hinting would move the
    // squares off the pixel grid, and colour fringes would blur them.
    static const QString family = [] {
        QString name;
        for (const char* file : {":/assets/korvane-sans-regular.ttf", ":/assets/korvane-sans-bold.ttf"}) {
            const QStringList families = QFontDatabase::applicationFontFamilies(
                QFontDatabase::addApplicationFont(QString::fromLatin1(file)));
            if (!families.isEmpty())
                name = families.first();
        }
        return name;
    }();
    QFont font(family);
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(qGuiApp->devicePixelRatio() == 1.0 ? QFont::PreferFullHinting : QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

TApplication& Application()
{
    static TApplication application;
    return application;
}

void TApplication::Initialize()
{
    QApplication::setFont(WindowFont());

    QAccessible::installFactory(AccessibleFactory);

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(QApplication::style()->standardPalette());

    QIcon icon;
    icon.addFile(QStringLiteral(":/assets/icon-64.png"));
    icon.addFile(QStringLiteral(":/assets/icon-256.png"));
    QApplication::setWindowIcon(icon);

    const QString point = QLocale::system().decimalPoint();
    const bool single_ascii = point.size() == 1 && point.at(0).unicode() < 0x80;
    korvane::SetDecimalSeparator(single_ascii ? static_cast<char>(point.at(0).unicode()) : '.');

    korvane::Application().Initialize();
}

}  // namespace calcframe
