// The calculator frame driven through real widgets, with a small test calculator on top.
#include <QDesktopServices>
#include <QFontInfo>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>

#include "Unit1_Inter_1b.h"
#include "application.h"
#include "errors.h"
#include "fpenv.h"
#include "message_box_recorder.h"
#include "printfit.h"

using namespace calcframe;

namespace {

TFrameSettings Settings(const QString& heading)
{
    return {QStringLiteral("Calculatrice d'essai"), heading, QStringLiteral("Calculer"),
            QStringLiteral("Remplissez les champs puis appuyez sur \"Calculer\"."), 399, 300, 32, 162, 158, 83, 251};
}

// A calculator whose calculate button runs whatever the test asks for.
class TestForm : public TForm1 {
public:
    explicit TestForm(const QString& heading = QStringLiteral("Première ligne\rseconde ligne"))
        : TForm1(Settings(heading))
    {
        Field = AddField(QStringLiteral("EditX"), QStringLiteral("Shape2"), QPoint(230, 6), false, QStringLiteral("1"));
        FinishCreate({Field});
    }
    void Button1Click() override
    {
        if (OnCalculate)
            OnCalculate();
    }
    std::function<void()> OnCalculate;
    QLineEdit* Field;
};

QWidget* NextTabStop(QWidget* w)
{
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

}  // namespace

class FrameTest : public QObject {
    Q_OBJECT

    MessageBoxRecorder messages;
    QList<QUrl> opened;

public slots:
    void OpenUrl(const QUrl& url) { opened << url; }

private slots:
    void initTestCase()
    {
        Application().Initialize();
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "OpenUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "OpenUrl");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    void init()
    {
        messages.boxes.clear();
        opened.clear();
        korvane::SetRoundMode(korvane::TRoundingMode::rmNearest);
        TForm1::SetPrinterFactory(nullptr);
    }

    void createsTheFrameFromTheProgramsValues()
    {
        TestForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Calculatrice d'essai"));
        QCOMPARE(Application().Title(), QStringLiteral("Calculatrice d'essai"));
        QCOMPARE(form.LblTitre->Caption(), QStringLiteral("Première ligne\rseconde ligne"));
        QCOMPARE(form.LblTitre->geometry(), QRect(111, 14, 250, 26));
        QCOMPARE(form.Panel1->geometry(), QRect(93, 54, 300, 283));
        QCOMPARE(form.size(), QSize(399, 337));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(form.ShapeResult->BrushColor(), QColor(216, 228, 248));
        QCOMPARE(form.ShapeResult->geometry(), QRect(0, 158, 297, 83));
        QCOMPARE(form.LblResult->pos(), QPoint(8, 163));
        QCOMPARE(form.Button1->geometry(), QRect(23, 251, 72, 26));
        QCOMPARE(form.BtnPrint->geometry(), QRect(111, 251, 72, 26));
        QCOMPARE(form.BtnQuit->geometry(), QRect(199, 251, 72, 26));
        QVERIFY(form.Button1->font().bold());
        QVERIFY(!form.Button1->autoDefault() && !form.BtnPrint->autoDefault() && !form.BtnQuit->autoDefault());
        QCOMPARE(form.Image1->geometry(), QRect(8, 32, 85, 101));
        QCOMPARE(form.Image2->geometry(), QRect(14, 162, 65, 110));
        QVERIFY(!form.Image1->pixmap().mask().isNull());  // drawn transparent
        QVERIFY(form.Image2->pixmap().mask().isNull());
        QCOMPARE(form.Image1->toolTip(), QStringLiteral("Site Korvane"));
        QCOMPARE(form.Image2->toolTip(), QStringLiteral("Site Dastrel"));
        QCOMPARE(form.Image1->cursor().shape(), Qt::PointingHandCursor);
        // The multi-language component is the window's last component.
        QVERIFY(form.tovkML1 != nullptr);
        QCOMPARE(form.children().last(), form.tovkML1);
        QCOMPARE(form.tovkML1->objectName(), QStringLiteral("tovkML1"));
        // The rows come first in the tab order, then the three buttons.
        QCOMPARE(NextTabStop(form.Field), form.Button1);
        QCOMPARE(NextTabStop(form.Button1), form.BtnPrint);
        QCOMPARE(NextTabStop(form.BtnPrint), form.BtnQuit);
    }

    void headingHeightMovesThePanel_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("labelHeight");
        QTest::addColumn<int>("panelTop");
        QTest::addColumn<int>("clientHeight");
        QTest::newRow("one line") << "Une ligne" << 13 << 41 << 324;
        QTest::newRow("two lines") << "Une\rdeux" << 26 << 54 << 337;
        QTest::newRow("three lines") << "Une\rdeux\rtrois" << 39 << 67 << 350;
        QTest::newRow("at most 50") << "1\r2\r3\r4\r5" << 50 << 78 << 361;
    }
    void headingHeightMovesThePanel()
    {
        QFETCH(QString, heading);
        QFETCH(int, labelHeight);
        QFETCH(int, panelTop);
        QFETCH(int, clientHeight);
        TestForm form(heading);
        QCOMPARE(form.LblTitre->height(), labelHeight);
        QCOMPARE(form.Panel1->y(), panelTop);
        QCOMPARE(form.height(), clientHeight);
    }

    void theFontHasTheWindowsMetrics()
    {
        TestForm form;
        const QFontInfo info(form.font());
        QCOMPARE(info.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(form.font().pixelSize(), 11);
        const QFontMetrics metrics(form.font());
        QCOMPARE(metrics.ascent(), 11);
        QCOMPARE(metrics.lineSpacing(), 13);
        for (QPushButton* b : {form.Button1, form.BtnPrint, form.BtnQuit})
            QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 8 <= b->width(), qPrintable(b->text()));
    }

    void errorsEscapingAHandlerAreReported_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("conversion") << 0 << "\"12a\" n'est pas une valeur correcte.";
        QTest::newRow("division by zero") << 1 << "Division par zéro en virgule flottante.";
        QTest::newRow("overflow") << 2 << "Débordement en virgule flottante.";
        QTest::newRow("unknown") << 3 << "Erreur inconnue.";
    }
    void errorsEscapingAHandlerAreReported()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        TestForm form;
        form.show();
        bool rest_ran = false;
        form.OnCalculate = [&] {
            korvane::SetRoundMode(korvane::TRoundingMode::rmUp);
            form.SetResultText(QStringLiteral("avant"));
            switch (kind) {
            case 0: throw korvane::EConvertError("\"12a\" n'est pas une valeur correcte");
            case 1: korvane::FDiv(1, 0); break;
            case 2: korvane::Narrow(1e400L); break;
            default: throw 42;
            }
            rest_ran = true;
        };
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(!rest_ran);
        QCOMPARE(messages.boxes.size(), 1);
        QCOMPARE(messages.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(messages.boxes[0].title, QStringLiteral("Calculatrice d'essai"));
        QCOMPARE(messages.boxes[0].text, shown);
        // What the handler changed before the error stays, and so does its direction.
        QCOMPARE(form.ResultText(), QStringLiteral("avant"));
        QCOMPARE(korvane::GetRoundMode(), korvane::TRoundingMode::rmUp);
        // The window goes on.
        form.OnCalculate = [&] { form.SetResultText(QStringLiteral("après")); };
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.ResultText(), QStringLiteral("après"));
    }

    void printsTheClientAreaScaledToFit()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QPrinter* used = nullptr;
        TForm1::SetPrinterFactory([&] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageOrientation(QPageLayout::Portrait);
            used = printer.get();
            return printer;
        });
        TestForm form;
        form.show();
        int page_w = 0, page_h = 0;
        form.OnCalculate = nullptr;
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages.boxes.size(), 1);
        QCOMPARE(messages.boxes[0].icon, QMessageBox::NoIcon);
        QCOMPARE(messages.boxes[0].text, QStringLiteral("L'impression a été lancée."));
        QCOMPARE(messages.boxes[0].title, QStringLiteral("Calculatrice d'essai"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
        // A4 portrait: the width of the printable area decides.
        QPrinter reference(QPrinter::HighResolution);
        reference.setOutputFormat(QPrinter::PdfFormat);
        reference.setPageSize(QPageSize(QPageSize::A4));
        page_w = reference.width();
        page_h = reference.height();
        const korvane::PrintSize fit = korvane::PrintToFitSize(399, 337, page_w, page_h);
        QCOMPARE(fit.width, page_w);
        QCOMPARE(form.LastPrintedRect(), QRect(0, 0, int(fit.width), int(fit.height)));
    }

    void aPrinterErrorIsReportedWithoutTheConfirmation()
    {
        TForm1::SetPrinterFactory([]() -> std::unique_ptr<QPrinter> {
            throw korvane::EPrinter("Aucune imprimante par défaut n'est actuellement sélectionnée");
        });
        TestForm form;
        form.show();
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages.boxes.size(), 1);
        QCOMPARE(messages.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(messages.boxes[0].text, QStringLiteral("Aucune imprimante par défaut n'est actuellement sélectionnée."));

        // A printer that cannot be written to.
        messages.boxes.clear();
        TForm1::SetPrinterFactory([] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QStringLiteral("/nonexistent-folder/page.pdf"));
            return printer;
        });
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages.boxes.size(), 1);
        QCOMPARE(messages.boxes[0].icon, QMessageBox::Critical);
    }

    void picturesOpenTheTwoAddresses()
    {
        TestForm form;
        form.show();
        QTest::mouseClick(form.Image1, Qt::LeftButton);
        QTest::mouseClick(form.Image2, Qt::LeftButton);
        QCOMPARE(opened, (QList<QUrl>{QUrl(ProductAddress()), QUrl(PublisherAddress())}));
        QVERIFY(messages.boxes.isEmpty());
        // A click does not move the focus within the window.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Field->setFocus();
        QCOMPARE(QApplication::focusWidget(), form.Field);
        QTest::mouseClick(form.Image1, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form.Field);
    }

    void quitClosesTheWindow()
    {
        TestForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.BtnQuit, Qt::LeftButton);
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(FrameTest)
#include "frame_test.moc"
