#include "Unit1_Inter_1b.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinterInfo>
#include <QScreen>
#include <QUrl>

#include "application.h"
#include "errors.h"
#include "printfit.h"

namespace calcframe {

namespace {

TForm1::PrinterFactory& Factory()
{
    static TForm1::PrinterFactory factory;
    return factory;
}

std::unique_ptr<QPrinter> DefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw korvane::EPrinter("Aucune imprimante par défaut n'est actuellement sélectionnée");
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, int left,
                        int top, bool bold)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(left, top, 72, 26);
    button->setAutoDefault(false);
    button->setDefault(false);
    if (bold) {
        QFont f = button->font();
        f.setBold(true);
        button->setFont(f);
    }
    return button;
}

}  // namespace

QString ProductAddress()
{
    return QStringLiteral(KORVANE_PRODUCT_URL);
}

QString PublisherAddress()
{
    return QStringLiteral(KORVANE_PUBLISHER_URL);
}

void TForm1::SetPrinterFactory(PrinterFactory factory)
{
    Factory() = std::move(factory);
}

TForm1::TForm1(const TFrameSettings& settings)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      settings_(settings)
{
    // The language must be known before the controls exist: they are translated as the window's
    // last component is created.
    LoadProgramLanguage();

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));  // replaced by FormCreate
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    TLabel::Options heading;
    heading.wordWrap = true;
    heading.bold = true;
    heading.alignment = Qt::AlignHCenter | Qt::AlignTop;
    heading.maxHeight = 50;
    LblTitre = new TLabel(this, QStringLiteral("LblTitre"), QStringLiteral("LblTitre"), QRect(111, 14, 250, 13), heading);

    Image1 = new TImage(this, QStringLiteral("Image1"), QStringLiteral(":/assets/builder-85.png"),
                        QRect(8, settings.image1Top, 85, 101), true);
    Image1->setToolTip(QStringLiteral("Site Korvane"));
    Image2 = new TImage(this, QStringLiteral("Image2"), QStringLiteral(":/assets/logo-65.png"),
                        QRect(14, settings.image2Top, 65, 110), false);
    Image2->setToolTip(QStringLiteral("Site Dastrel"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(93, 34, settings.panelWidth, 0);

    ShapeResult = new TShape(Panel1, QStringLiteral("ShapeResult"),
                             QRect(0, settings.shapeResultTop, 297, settings.shapeResultHeight));
    TLabel::Options result;
    result.wordWrap = true;
    result.bold = true;
    LblResult = new TLabel(Panel1, QStringLiteral("LblResult"), settings.resultAtStart,
                           QRect(8, settings.shapeResultTop + 5, 281, 26), result);

    Button1 = MakeButton(Panel1, QStringLiteral("Button1"), settings.button1Caption, 23, settings.buttonRowTop, true);
    BtnPrint = MakeButton(Panel1, QStringLiteral("BtnPrint"), QStringLiteral("Imprimer"), 111, settings.buttonRowTop, false);
    BtnQuit = MakeButton(Panel1, QStringLiteral("BtnQuit"), QStringLiteral("Quitter"), 199, settings.buttonRowTop, false);

    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { Guarded([this] { BtnPrintClick(); }); });
    connect(BtnQuit, &QPushButton::clicked, this, [this] { Guarded([this] { BtnQuitClick(); }); });
    connect(Image1, &TImage::Clicked, this, [this] { Guarded([this] { Image1Click(); }); });
    connect(Image2, &TImage::Clicked, this, [this] { Guarded([this] { Image2Click(); }); });
}

TForm1::~TForm1() = default;

void TForm1::FinishCreate(const QList<QWidget*>& rowTabOrder)
{
    QList<QWidget*> order = rowTabOrder;
    order << Button1 << BtnPrint << BtnQuit;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    tovkML1 = new TtovkML(this);
    tovkML1->setObjectName(QStringLiteral("tovkML1"));

    Guarded([this] { FormCreate(); });
}

void TForm1::FormCreate()
{
    Application().SetTitle(settings_.title);
    setWindowTitle(Application().Title());
    LblTitre->SetCaption(settings_.heading);
    FormCreateSetup();
    CalcResize();
    FormCreateShading();
    ShapeResult->SetBrushColor(kShadedColour);
}

void TForm1::CalcResize()
{
    Panel1->move(Panel1->x(), 2 * LblTitre->y() + LblTitre->height());
    Panel1->resize(Panel1->width(), Button1->y() + Button1->height() + 6);
    setFixedSize(settings_.clientWidth, Panel1->y() + Panel1->height());
}

void TForm1::BtnPrintClick()
{
    activateWindow();

    const QImage image = grab().toImage();
    std::unique_ptr<QPrinter> printer = Factory() ? Factory()() : DefaultPrinter();
    printer->setDocName(Application().Title());

    QPainter painter;
    if (!painter.begin(printer.get()))
        throw korvane::EPrinter("L'imprimante n'a pas pu commencer l'impression");
    // The printer's device area is the printable part of the page, origin at its top-left.
    const korvane::PrintSize size =
        korvane::PrintToFitSize(image.width(), image.height(), printer->width(), printer->height());
    last_printed_ = QRect(0, 0, int(size.width), int(size.height));
    painter.drawImage(last_printed_, image);
    if (!painter.end() || printer->printerState() == QPrinter::Error)
        throw korvane::EPrinter("Erreur d'impression");

    Application().ShowMessage(QStringLiteral("L'impression a été lancée."));
}

void TForm1::BtnQuitClick()
{
    close();
}

void TForm1::Image1Click()
{
    // The outcome is not looked at: an address that cannot be opened reports nothing.
    QDesktopServices::openUrl(QUrl(ProductAddress()));
}

void TForm1::Image2Click()
{
    QDesktopServices::openUrl(QUrl(PublisherAddress()));
}

TShape* TForm1::AddBox(const QString& name, const QRect& bounds)
{
    return new TShape(Panel1, name, bounds);
}

TBevel* TForm1::AddBevel(const QString& name, const QRect& bounds)
{
    return new TBevel(Panel1, name, bounds);
}

TLabel* TForm1::AddLabel(const QString& name, const QString& caption, const QPoint& at)
{
    return new TLabel(Panel1, name, caption, QRect(at, QSize(1, 13)), TLabel::Options{});
}

TLabel* TForm1::AddWrappedLabel(const QString& name, const QString& caption, const QRect& bounds)
{
    TLabel::Options options;
    options.wordWrap = true;
    return new TLabel(Panel1, name, caption, bounds, options);
}

TEdit* TForm1::AddField(const QString& name, const QString& underlineName, const QPoint& at, bool integerField,
                        const QString& text, bool ctl3d)
{
    const int width = integerField ? 25 : 33;
    auto* field = new TEdit(Panel1, name, text, QRect(at.x(), at.y(), width, 13), ctl3d);
    new TShape(Panel1, underlineName, QRect(at.x(), at.y() + 13, width, 1));
    return field;
}

char32_t TForm1::DecimalFieldKeyPress(TEdit* sender, char32_t key, bool limit90)
{
    return korvane::DecimalKeyPress(*sender, key, limit90);
}

void TForm1::DecimalFieldChange(TEdit* sender)
{
    korvane::DecimalChange(*sender, [this](const std::string& text) { SetResultText(text); });
}

void TForm1::DecimalFieldExit(TEdit* sender)
{
    korvane::DecimalExit(*sender);
}

char32_t TForm1::IntegerFieldKeyPress(TEdit* sender, char32_t key)
{
    return korvane::IntegerKeyPress(*sender, key);
}

void TForm1::IntegerFieldChange(TEdit* sender, const char* resetText)
{
    korvane::IntegerChange(*sender, [this](const std::string& text) { SetResultText(text); }, resetText);
}

void TForm1::IntegerFieldExit(TEdit* sender)
{
    korvane::IntegerExit(*sender);
}

QRadioButton* TForm1::AddRadio(const QString& name, const QString& caption, const QRect& bounds, bool checked)
{
    auto* radio = new QRadioButton(caption, Panel1);
    radio->setObjectName(name);
    radio->setGeometry(bounds);
    radio->setChecked(checked);
    return radio;
}

void TForm1::showEvent(QShowEvent* event)
{
    if (!centred_) {
        centred_ = true;
        CentreOnScreen(this);
    }
    QWidget::showEvent(event);
}

}  // namespace calcframe
