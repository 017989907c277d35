// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The calculator frame driven through real widgets, with a small test calculator on top.
#include <QAccessible>
#include <QLineEdit>
#include <QDesktopServices>
#include <QInputMethodEvent>
#include <QPainter>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QDir>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <functional>

#include "calcframe/Unit1_Inter_1b.h"
#include "calcframe/application.h"
#include "calcframe/core/printfit.h"
#include "common/core/errors.h"
#include "common/core/fpenv.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/scratch.h"
#include "tests/support/switch_rows.h"
#include "tests/support/window_helpers.h"

using namespace calcframe;
using korvane_test::NextTabStop;

namespace {

TFrameSettings Settings(const QString& heading)
{
    return korvane_test::TestFrame(QStringLiteral("Calculatrice d'essai"), heading);
}

// A calculator whose calculate button runs whatever the test asks for.
class TestForm : public TForm1 {
public:
    explicit TestForm(const QString& heading = QStringLiteral("Première ligne\rseconde ligne"))
        : TForm1(Settings(heading))
    {
        Field = AddField(QStringLiteral("EditX"), QStringLiteral("Shape2"), QPoint(230, 6), QRect(230, 19, 33, 1),
                         QStringLiteral("1"));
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

// A calculator with the rows every calculator has: a labelled field with its unit, and a question
// above a pair of radio buttons.
class RowsForm : public TForm1 {
public:
    RowsForm() : TForm1(Settings(QStringLiteral("Titre\rsur deux lignes")))
    {
        AddBox(QStringLiteral("Shape1"), QRect(0, 0, 297, 25));
        AddLabel(QStringLiteral("Label1"), QStringLiteral("Combien de m3 souhaitez-vous faire ?"), QPoint(8, 6));
        Field = AddField(QStringLiteral("EditVol"), QStringLiteral("Shape2"), QPoint(230, 6), QRect(230, 19, 33, 1),
                         QStringLiteral("1"));
        AddLabel(QStringLiteral("Label6"), QStringLiteral("m3"), QPoint(267, 6));
        AddBevel(QStringLiteral("Bevel1"), QRect(0, 33, 297, 117));
        AddWrappedLabel(QStringLiteral("Label4"),
                        QStringLiteral("Pour quelle utilisation souhaitez-vous faire du béton ou du mortier ?"),
                        QRect(8, 41, 281, 26));
        First = AddRadio(QStringLiteral("Beton1"), QStringLiteral("Fondations"), QRect(8, 75, 281, 17), true);
        Second = AddRadio(QStringLiteral("Mortier1"), QStringLiteral("Mortier"), QRect(8, 98, 281, 17), false);
        FinishCreate({Field, First, Second});
    }
    void Button1Click() override {}
    TEdit* Field;
    QRadioButton* First;
    QRadioButton* Second;
};

// The columns and rows of an image where something darker than mid-grey is drawn.
QList<QPoint> InkPixels(const QImage& image)
{
    QList<QPoint> ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink << QPoint(x, y);
    return ink;
}

// A print queue whose settings and answers the test chooses; it keeps what it was given.
class StandInQueue : public TPrintBackend {
public:
    explicit StandInQueue(TPrintQueue queue) : queue_(std::move(queue)) {}
    TPrintQueue DefaultQueue(const TPrintCancel&) override
    {
        if (noQueue)
            throw korvane::EPrinter("Aucune imprimante par défaut n'est actuellement sélectionnée");
        return queue_;
    }
    void Submit(const TPrintQueue& queue, const std::string& pdfPath, const std::string& title,
                const TPrintCancel&) override
    {
        if (refuse)
            throw korvane::EPrinter("L'imprimante « " + queue.name + " » a refusé l'impression : client-error-not-possible");
        QFile file(QString::fromStdString(pdfPath));
        if (file.open(QIODevice::ReadOnly))
            submitted << file.readAll();
        titles << QString::fromStdString(title);
    }
    TDrawingRenderer DrawingRenderer() override { return drawings; }
    bool noQueue = false;
    bool refuse = false;
    TDrawingRenderer drawings = nullptr;
    QList<QByteArray> submitted;
    QStringList titles;

private:
    TPrintQueue queue_;
};

// The pictures' drawings a stand-in renderer was asked for, with the size each was to fill.
QStringList g_drawingsAsked;

// A renderer of the pictures' drawings that draws a plain box in their place; or, with declines,
// draws nothing and says it could not.
template <bool declines>
bool StandInDrawings(QPainter& painter, const QString& file, const QRectF& bounds)
{
    g_drawingsAsked << QStringLiteral("%1 %2x%3").arg(file).arg(bounds.width()).arg(bounds.height());
    if (!declines)
        painter.fillRect(bounds, Qt::darkGreen);
    return !declines;
}

// The queue "bureau", its page the one the destination gives.
TPrintQueue OfficeQueue(const korvane::PrintDestination& destination = {})
{
    TPrintQueue queue;
    queue.name = "bureau";
    queue.page = korvane::PageForDestination(destination);
    return queue;
}

// Makes backend the windows' print backend; the test keeps steering it through what this gives.
template <class Backend>
Backend* UseBackend(std::unique_ptr<Backend> backend)
{
    Backend* kept = backend.get();
    TForm1::SetPrintBackend(std::move(backend));
    return kept;
}

// What escapes a handler: our own conversion error, two faults of the floating-point unit, or
// something that is none of our errors.
enum class HandlerError { Conversion, DivisionByZero, Overflow, Unknown };

// Why a queue does not take the page.
enum class QueueFault { NoDefaultQueue, NotAcceptingJobs, Stopped, JobRefused, NoPrintableArea };

}  // namespace

Q_DECLARE_METATYPE(HandlerError)
Q_DECLARE_METATYPE(TDrawingRenderer)
Q_DECLARE_METATYPE(QueueFault)

class FrameTest : public QObject {
    Q_OBJECT

    korvane_test::MessageBoxRecorder messages_;
    QList<QUrl> opened_;

public slots:
    void OpenUrl(const QUrl& url) { opened_ << url; }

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
        messages_.boxes.clear();
        opened_.clear();
        korvane::SetRoundMode(korvane::TRoundingMode::rmNearest);
        TForm1::SetPrintBackend(nullptr);
    }

    // First of the cases: those that print open the print module for the rest of the run.
    void thePrintSystemIsNotLoadedBeforePrinting()
    {
        TestForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        for (const char* library : {"libcups", "libQt6PrintSupport", "libQt6Svg", kPrintModuleFile})
            QVERIFY2(!mapped.contains(library), library);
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

    void theResultPanelHoldsItsWholeText()
    {
        TestForm form;
        const QSize drawn = form.size();
        // Seven lines do not fit the 83 pixels drawn for five: the panel and the buttons make room.
        form.SetResultText(QStringLiteral("1\r2\r3\r4\r5\r6\r7"));
        form.CalcResize();
        QCOMPARE(form.LblResult->height(), 7 * 13);
        QCOMPARE(form.ShapeResult->geometry(), QRect(0, 158, 297, 5 + 7 * 13 + 5));
        QCOMPARE(form.Button1->y(), 251 + 18);
        QCOMPARE(form.BtnQuit->y(), 251 + 18);
        QCOMPARE(form.size(), drawn + QSize(0, 18));
        // A text that fits gives the drawn layout back.
        form.SetResultText(QStringLiteral("Une ligne"));
        form.CalcResize();
        QCOMPARE(form.ShapeResult->geometry(), QRect(0, 158, 297, 83));
        QCOMPARE(form.Button1->y(), 251);
        QCOMPARE(form.size(), drawn);
    }

    void theFontHasTheWindowsMetrics()
    {
        TestForm form;
        QCOMPARE(form.font(), WindowFont());
        QCOMPARE(form.font().pixelSize(), 11);
        const QFontMetrics metrics(form.font());
        QCOMPARE(metrics.ascent(), 11);
        QCOMPARE(metrics.lineSpacing(), 13);
        for (QPushButton* b : {form.Button1, form.BtnPrint, form.BtnQuit})
            QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 8 <= b->width(), qPrintable(b->text()));
    }

    // The windows were laid out and drawn with the bitmap font. At a device pixel ratio of 1 the
    // outline font made from it must draw every character as the bitmap did, to the pixel and the
    // advance: in regular, and in bold, which that font's desktop drew twice, one pixel apart, each
    // letter one pixel wider.
    void theFaceDrawsLikeTheBitmapFaceAtOneHundredPercent()
    {
        QVERIFY2(QFile::exists(QStringLiteral(KORVANE_BITMAP_FONT)),
                 "the bitmap face " KORVANE_BITMAP_FONT " is missing (Debian package fonts-wine)");
        const QStringList bitmapFamilies =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(QStringLiteral(KORVANE_BITMAP_FONT)));
        QVERIFY(!bitmapFamilies.isEmpty());
        QFont bitmap(bitmapFamilies.first());
        bitmap.setPixelSize(11);
        QVERIFY(!QFontDatabase::isSmoothlyScalable(QFontInfo(bitmap).family()));

        const QRawFont raw = QRawFont::fromFont(bitmap);
        QString every;
        for (char32_t c = 0x20; c < 0x2200; ++c) {
            if (QChar::isPrint(c) && raw.supportsCharacter(c))
                every += QString::fromUcs4(&c, 1);
        }
        QVERIFY2(every.size() > 400, qPrintable(QString::number(every.size())));
        QStringList texts{QStringLiteral("Détermination des quantités nécessaires... (m²) 1/2 TM fi")};
        for (qsizetype at = 0; at < every.size(); at += 64)
            texts << every.mid(at, 64);

        for (const bool bold : {false, true}) {
            QFont drawnWith = bitmap;
            if (bold) {
                drawnWith.setBold(true);
                drawnWith.setLetterSpacing(QFont::AbsoluteSpacing, 1);
            }
            const QFont face = bold ? BoldFont(WindowFont()) : WindowFont();
            const QFontMetrics was(drawnWith), is(face);
            QCOMPARE(is.ascent(), was.ascent());
            QCOMPARE(is.descent(), was.descent());
            QCOMPARE(is.lineSpacing(), was.lineSpacing());
            for (const QString& text : texts) {
                QCOMPARE(is.horizontalAdvance(text), was.horizontalAdvance(text));
                QImage before(was.horizontalAdvance(text) + 4, 16, QImage::Format_RGB32);
                QImage now = before;
                before.fill(Qt::white);
                now.fill(Qt::white);
                {
                    QPainter painter(&before);
                    painter.setFont(drawnWith);
                    painter.drawText(1, 12, text);
                    if (bold)
                        painter.drawText(2, 12, text);
                }
                {
                    QPainter painter(&now);
                    painter.setFont(face);
                    painter.drawText(1, 12, text);
                }
                QVERIFY2(now == before, qPrintable((bold ? QStringLiteral("bold: ") : QString()) + text));
            }
        }
    }

    void errorsEscapingAHandlerAreReported_data()
    {
        QTest::addColumn<HandlerError>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("conversion") << HandlerError::Conversion << "\"12a\" n'est pas une valeur correcte.";
        QTest::newRow("division by zero") << HandlerError::DivisionByZero << "Division par zéro en virgule flottante.";
        QTest::newRow("overflow") << HandlerError::Overflow << "Débordement en virgule flottante.";
        QTest::newRow("unknown") << HandlerError::Unknown << "Erreur inconnue.";
    }
    void errorsEscapingAHandlerAreReported()
    {
        QFETCH(HandlerError, kind);
        QFETCH(QString, shown);
        TestForm form;
        form.show();
        bool restRan = false;
        form.OnCalculate = [&] {
            korvane::SetRoundMode(korvane::TRoundingMode::rmUp);
            form.SetResultText(QStringLiteral("avant"));
            switch (kind) {
            case HandlerError::Conversion: throw korvane::EConvertError("\"12a\" n'est pas une valeur correcte");
            case HandlerError::DivisionByZero: korvane::FDiv(1, 0); break;
            case HandlerError::Overflow: korvane::Narrow(1e400L); break;
            case HandlerError::Unknown: throw 42;
            }
            restRan = true;
        };
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(!restRan);
        QCOMPARE(messages_.boxes.size(), 1);
        QCOMPARE(messages_.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(messages_.boxes[0].title, QStringLiteral("Calculatrice d'essai"));
        QCOMPARE(messages_.boxes[0].text, shown);
        // What the handler changed before the error stays, and so does its direction.
        QCOMPARE(form.ResultText(), QStringLiteral("avant"));
        QCOMPARE(korvane::GetRoundMode(), korvane::TRoundingMode::rmUp);
        // The window goes on.
        form.OnCalculate = [&] { form.SetResultText(QStringLiteral("après")); };
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.ResultText(), QStringLiteral("après"));
    }

    void printsTheClientAreaScaledToFitOnTheQueuesPage_data()
    {
        korvane_test::AddSwitchRows("landscape", "portrait", "landscape");
    }
    void printsTheClientAreaScaledToFitOnTheQueuesPage()
    {
        QFETCH(bool, landscape);
        // US Letter with uneven margins, so that a misplaced origin or a swapped margin shows.
        korvane::PrintDestination letter;
        letter.mediaColDefault = korvane::PrintMedium{.name = "na_letter_8.5x11in", .width = 21590, .length = 27940,
                                                      .left = 600, .bottom = 1200, .right = 300, .top = 400};
        letter.orientationDefault = landscape ? 4 : 3;
        auto* backend = UseBackend(std::make_unique<StandInQueue>(OfficeQueue(letter)));
        TestForm form;
        form.show();
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages_.Texts(), QStringList{QStringLiteral("L'impression a été lancée.")});
        QCOMPARE(messages_.boxes[0].icon, QMessageBox::NoIcon);
        QCOMPARE(messages_.boxes[0].title, QStringLiteral("Calculatrice d'essai"));
        QCOMPARE(backend->submitted.size(), 1);
        QCOMPARE(backend->titles, QStringList{QStringLiteral("Calculatrice d'essai")});
        const QByteArray pdf = backend->submitted[0];
        QVERIFY(pdf.startsWith("%PDF"));
        // The page is the queue's medium in its orientation (points: 612 x 792 for Letter).
        const QRegularExpression box(landscape ? QStringLiteral("/MediaBox \\[0 0 792(\\.0*)? 612(\\.0*)?\\]")
                                               : QStringLiteral("/MediaBox \\[0 0 612(\\.0*)? 792(\\.0*)?\\]"));
        QVERIFY(box.match(QString::fromLatin1(pdf)).hasMatch());

        // The image starts at the top-left corner of the printable area and fills its width or
        // its height. Landscape turns the content a quarter turn anticlockwise on the sheet: its
        // left margin is the sheet's bottom one, its top margin the sheet's left one.
        // Margins are kept in whole points, rounded up so as to stay inside the printable area.
        const auto px = [](double mm) { return std::ceil(mm * 72 / 25.4 - 1e-9) * 1200 / 72; };
        const double left = landscape ? 12 : 6;
        const double top = landscape ? 6 : 4;
        const double right = landscape ? 4 : 3;
        const double bottom = landscape ? 3 : 12;
        const double pageW = (landscape ? 792 : 612) * 1200 / 72;
        const double pageH = (landscape ? 612 : 792) * 1200 / 72;
        const QRect printed = form.LastPrintedRect();
        QVERIFY2(qAbs(printed.left() - px(left)) <= 1 && qAbs(printed.top() - px(top)) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(printed.left()).arg(printed.top())));
        const double areaW = pageW - px(left) - px(right);
        const double areaH = pageH - px(top) - px(bottom);
        QVERIFY(printed.width() <= areaW + 1 && printed.height() <= areaH + 1);
        QVERIFY(qAbs(printed.width() - areaW) <= 1 || qAbs(printed.height() - areaH) <= 1);
        QVERIFY(qAbs(double(printed.width()) / printed.height() - 399.0 / 337.0) < 0.01);
    }

    // The pictures on the page come from their drawings through the renderer the print system
    // lends, for that page only; with none, or one that cannot read a drawing, from their pixels.
    void thePagesPicturesAreDrawnByTheLentRenderer_data()
    {
        QTest::addColumn<TDrawingRenderer>("drawings");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("pixels");
        QTest::newRow("renderer") << TDrawingRenderer(&StandInDrawings<false>) << true << false;
        QTest::newRow("renderer that cannot") << TDrawingRenderer(&StandInDrawings<true>) << true << true;
        QTest::newRow("none") << TDrawingRenderer(nullptr) << false << true;
    }
    void thePagesPicturesAreDrawnByTheLentRenderer()
    {
        QFETCH(TDrawingRenderer, drawings);
        QFETCH(bool, asked);
        QFETCH(bool, pixels);
        g_drawingsAsked.clear();
        auto* backend = UseBackend(std::make_unique<StandInQueue>(OfficeQueue()));
        backend->drawings = drawings;
        TestForm form;
        form.show();
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages_.Texts(), QStringList{QStringLiteral("L'impression a été lancée.")});
        QCOMPARE(backend->submitted.size(), 1);
        const auto size = [](const QLabel* picture) {
            return QStringLiteral("%1x%2").arg(picture->pixmap().width()).arg(picture->pixmap().height());
        };
        const QStringList expected{QStringLiteral(":/assets/builder.svg ") + size(form.Image1),
                                   QStringLiteral(":/assets/logo.svg ") + size(form.Image2)};
        QCOMPARE(g_drawingsAsked, asked ? expected : QStringList());
        QCOMPARE(backend->submitted[0].contains("/Subtype /Image"), pixels);

        // Lent for the page only: the window drawn for paper afterwards has its pictures' pixels.
        g_drawingsAsked.clear();
        QTemporaryDir own;
        QVERIFY(own.isValid());
        QPdfWriter again(own.filePath(QStringLiteral("again.pdf")));
        QPainter painter(&again);
        form.render(&painter);
        QVERIFY(painter.end());
        QCOMPARE(g_drawingsAsked, QStringList());
    }

    void aQueueThatDoesNotTakeThePageIsReportedAsAnError_data()
    {
        QTest::addColumn<QueueFault>("fault");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no default queue")
            << QueueFault::NoDefaultQueue << "Aucune imprimante par défaut n'est actuellement sélectionnée.";
        QTest::newRow("not accepting jobs")
            << QueueFault::NotAcceptingJobs << "L'imprimante « bureau » n'accepte pas de travaux d'impression.";
        QTest::newRow("stopped") << QueueFault::Stopped << "L'imprimante « bureau » est arrêtée.";
        QTest::newRow("job refused")
            << QueueFault::JobRefused << "L'imprimante « bureau » a refusé l'impression : client-error-not-possible.";
        QTest::newRow("no printable area")
            << QueueFault::NoPrintableArea << "L'imprimante « bureau » n'a pas de zone imprimable sur son papier.";
    }
    void aQueueThatDoesNotTakeThePageIsReportedAsAnError()
    {
        QFETCH(QueueFault, fault);
        QFETCH(QString, shown);
        korvane::PrintDestination card;
        card.mediaColDefault = korvane::PrintMedium{.name = "", .width = 10000, .length = 15000,
                                                    .left = 5000, .bottom = 0, .right = fault == QueueFault::NoPrintableArea ? 5000 : 0, .top = 0};
        TPrintQueue queue = OfficeQueue(card);
        queue.acceptingJobs = fault != QueueFault::NotAcceptingJobs;
        queue.stopped = fault == QueueFault::Stopped;
        auto* backend = UseBackend(std::make_unique<StandInQueue>(queue));
        backend->noQueue = fault == QueueFault::NoDefaultQueue;
        backend->refuse = fault == QueueFault::JobRefused;
        TestForm form;
        form.show();
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages_.Texts(), QStringList{shown});
        QCOMPARE(messages_.boxes[0].icon, QMessageBox::Critical);
        QVERIFY(backend->submitted.isEmpty());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void aMissingOrBrokenPrintModuleIsAPrinterError_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: no module file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a library") << QByteArray("\x7f" "ELF pas une bibliothèque");
    }
    void aMissingOrBrokenPrintModuleIsAPrinterError()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir own;
        QVERIFY(own.isValid());
        const QString module = own.filePath(QString::fromLatin1(kPrintModuleFile));
        if (!content.isEmpty()) {
            QFile file(module);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        TForm1::SetPrintBackend(MakePrintModuleBackend(QFile::encodeName(module).toStdString()));
        TestForm form;
        form.show();
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages_.boxes.size(), 1);
        QCOMPARE(messages_.boxes[0].icon, QMessageBox::Critical);
        QVERIFY2(messages_.boxes[0].text.startsWith(QStringLiteral("Le module d'impression « ") + module +
                                                   QStringLiteral(" » est inutilisable : ")),
                 qPrintable(messages_.boxes[0].text));
        // The window goes on, and says so again on the next try.
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages_.boxes.size(), 2);
        QCOMPARE(messages_.boxes[1].icon, QMessageBox::Critical);
    }

    void theWindowStaysLiveWhileThePrintServerIsAsked()
    {
        // The print server answers only once the test has looked at the window meanwhile: the
        // look runs on the window's thread, so it runs at all only if that thread is not blocked.
        struct SlowQueue : StandInQueue {
            using StandInQueue::StandInQueue;
            TPrintQueue DefaultQueue(const TPrintCancel& cancelled) override
            {
                QMetaObject::invokeMethod(qApp, whileAsked, Qt::BlockingQueuedConnection);
                return StandInQueue::DefaultQueue(cancelled);
            }
            std::function<void()> whileAsked;
        };
        auto* backend = UseBackend(std::make_unique<SlowQueue>(OfficeQueue()));
        TestForm form;
        form.show();
        bool looked = false;
        backend->whileAsked = [&] {
            looked = true;
            QCOMPARE(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                     Qt::WaitCursor);
            // The window paints...
            QVERIFY(!form.grab().isNull());
            // ...and a second click starts no second job.
            QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
            QVERIFY(messages_.boxes.isEmpty());
        };
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QVERIFY(looked);
        QCOMPARE(backend->submitted.size(), 1);
        QCOMPARE(messages_.Texts(), QStringList{QStringLiteral("L'impression a été lancée.")});
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // A calculation may leave the upward direction in force; printing leaves the environment as it
    // found it, on the window's thread, however the page was drawn and the queue asked.
    void printingLeavesTheFloatingPointEnvironmentAsItWas()
    {
        korvane::PrintDestination letter;
        letter.mediaColDefault = korvane::PrintMedium{"na_letter_8.5x11in", 21590, 27940, 600, 1200, 300, 400};
        TForm1::SetPrintBackend(std::make_unique<StandInQueue>(OfficeQueue(letter)));
        TestForm form;
        form.show();
        korvane::SetRoundMode(korvane::TRoundingMode::rmUp);
        std::feclearexcept(FE_ALL_EXCEPT);
        const std::uint16_t control = korvane::Get8087CW();
        const int direction = std::fegetround();
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages_.Texts(), QStringList{QStringLiteral("L'impression a été lancée.")});
        QCOMPARE(korvane::Get8087CW(), control);
        QCOMPARE(std::fegetround(), direction);
        QCOMPARE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
    }

    // A print can be given up while the queue is asked or while the page is sent: by "Annuler" in
    // the box that shows it prints, or by closing the window. Nothing is sent after that, nothing
    // is told, and the window is as before.
    void aPendingPrintCanBeGivenUp_data()
    {
        QTest::addColumn<bool>("sending");  // given up while the page is sent, not while the queue is asked
        QTest::addColumn<bool>("closing");  // by closing the window, not by "Annuler"
        QTest::newRow("Annuler while asking") << false << false;
        QTest::newRow("Annuler while sending") << true << false;
        QTest::newRow("closing while asking") << false << true;
        QTest::newRow("closing while sending") << true << true;
    }
    void aPendingPrintCanBeGivenUp()
    {
        QFETCH(bool, sending);
        QFETCH(bool, closing);
        // The print system waits for the test: each hook runs on the window's thread while the
        // print waits for the queue.
        struct WaitingQueue : StandInQueue {
            using StandInQueue::StandInQueue;
            TPrintQueue DefaultQueue(const TPrintCancel& cancelled) override
            {
                if (whileAsked)
                    QMetaObject::invokeMethod(qApp, whileAsked, Qt::BlockingQueuedConnection);
                if (cancelled)
                    throw EPrintCancelled();
                return StandInQueue::DefaultQueue(cancelled);
            }
            void Submit(const TPrintQueue& queue, const std::string& pdfPath, const std::string& title,
                        const TPrintCancel& cancelled) override
            {
                sent = true;
                if (whileSending)
                    QMetaObject::invokeMethod(qApp, whileSending, Qt::BlockingQueuedConnection);
                if (cancelled)
                    throw EPrintCancelled();
                StandInQueue::Submit(queue, pdfPath, title, cancelled);
            }
            std::function<void()> whileAsked;
            std::function<void()> whileSending;
            bool sent = false;
        };
        auto* backend = UseBackend(std::make_unique<WaitingQueue>(OfficeQueue()));
        TestForm form;
        form.show();
        bool gaveUp = false;
        const std::function<void()> giveUp = [&] {
            gaveUp = true;
            // The window says it prints, with a way out.
            auto* box = form.findChild<QProgressDialog*>(QStringLiteral("PrintProgress"));
            QVERIFY(box);
            QTRY_VERIFY(box->isVisible());
            QCOMPARE(box->labelText(), QStringLiteral("Impression en cours…"));
            QCOMPARE(box->windowTitle(), QStringLiteral("Calculatrice d'essai"));
            auto* annuler = box->findChild<QPushButton*>();
            QVERIFY(annuler);
            QCOMPARE(annuler->text(), QStringLiteral("Annuler"));
            if (closing)
                QTest::mouseClick(form.BtnQuit, Qt::LeftButton);
            else
                QTest::mouseClick(annuler, Qt::LeftButton);
        };
        (sending ? backend->whileSending : backend->whileAsked) = giveUp;
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QVERIFY(gaveUp);
        QCOMPARE(backend->sent, sending);
        QVERIFY(backend->submitted.isEmpty());
        QVERIFY(messages_.boxes.isEmpty());
        QCOMPARE(form.isVisible(), !closing);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(!form.findChild<QProgressDialog*>());
        if (closing)
            return;
        // The window prints again.
        backend->whileAsked = backend->whileSending = nullptr;
        QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
        QCOMPARE(messages_.Texts(), QStringList{QStringLiteral("L'impression a été lancée.")});
        QCOMPARE(backend->submitted.size(), 1);
    }

    void theSystemPrintServiceReportsWhatItCannotDo()
    {
        // No print server to reach: no default queue, and a job that no server takes. The print
        // settings are this test's own, in a folder of its own: the tester's default printer (their
        // lpoptions, the system's, PRINTER) must not count, nor may two runs share a socket name.
        QTemporaryDir own;
        QVERIFY(own.isValid());
        const std::string folder = QFile::encodeName(own.path()).toStdString();
        const korvane_test::ScopedEnv server("CUPS_SERVER", folder + "/cups.sock");
        const korvane_test::ScopedEnv settings("CUPS_SERVERROOT", folder);
        const korvane_test::ScopedEnv home("HOME", folder);
        const korvane_test::ScopedEnv printer("PRINTER", std::nullopt);
        const korvane_test::ScopedEnv destination("LPDEST", std::nullopt);
        const std::unique_ptr<TPrintBackend> cups = MakePrintModuleBackend(KORVANE_PRINT_MODULE);
        const TPrintCancel never = false;
        QVERIFY_THROWS_EXCEPTION(korvane::EPrinter, cups->DefaultQueue(never));
        TPrintQueue queue;
        queue.name = "bureau";
        QTemporaryFile pdf;
        QVERIFY(pdf.open());
        pdf.write("%PDF-1.4\n");
        pdf.close();
        QVERIFY_THROWS_EXCEPTION(korvane::EPrinter, cups->Submit(queue, pdf.fileName().toStdString(), "essai", never));
    }

    void picturesOpenTheTwoAddresses()
    {
        TestForm form;
        form.show();
        QTest::mouseClick(form.Image1, Qt::LeftButton);
        QTest::mouseClick(form.Image2, Qt::LeftButton);
        QCOMPARE(opened_, (QList<QUrl>{QUrl(ProductAddress()), QUrl(PublisherAddress())}));
        QVERIFY(messages_.boxes.isEmpty());
        // A click does not move the focus within the window.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Field->setFocus();
        QCOMPARE(QApplication::focusWidget(), form.Field);
        QTest::mouseClick(form.Image1, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form.Field);
    }

    void opensWithTheFocusOnItsFirstControl()
    {
        RowsForm form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.Field);
        // Typing at once replaces the field's text.
        QTest::keyClick(form.Field, Qt::Key_5);
        QCOMPARE(form.Field->text(), QStringLiteral("5"));
    }

    void aDecimalFieldShowsSixCharactersWhole()
    {
        TestForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const QString& text : {QStringLiteral("999,99"), QStringLiteral("123,45"), QStringLiteral("555,55")}) {
            // Every pixel of the text as drawn on its own must be on the field, with the caret
            // at either end, in the field and after leaving it.
            QImage reference(form.Field->size() + QSize(8, 0), QImage::Format_RGB32);
            reference.fill(Qt::white);
            {
                QPainter painter(&reference);
                painter.setFont(form.Field->font());
                painter.setPen(Qt::black);
                painter.drawText(QRect(QPoint(0, 0), reference.size()), Qt::AlignLeft | Qt::AlignVCenter, text);
            }
            const QList<QPoint> glyphs = InkPixels(reference);
            form.Field->setText(text);
            for (const bool atEnd : {true, false}) {
                form.Field->setCursorPosition(atEnd ? int(text.size()) : 0);
                const QList<QPoint> shown = InkPixels(form.Field->grab().toImage());
                bool whole = false;
                for (int shift = 0; shift <= 2 && !whole; ++shift)
                    for (int dy = -1; dy <= 1 && !whole; ++dy)
                        whole = std::all_of(glyphs.begin(), glyphs.end(),
                                            [&](QPoint p) { return shown.contains(p - QPoint(shift, -dy)); });
                QVERIFY2(whole, qPrintable(text + (atEnd ? " (caret at the end)" : " (caret at the start)")));
            }
        }
    }

    void boldTextKeepsItsLettersApart()
    {
        TestForm form;
        const QFont normal = form.font();
        const QFont bold = form.LblTitre->font();
        QVERIFY(bold.bold() && form.LblResult->font().bold() && form.Button1->font().bold());
        // Drawn twice one pixel apart, each letter takes one pixel more.
        const QString word = QStringLiteral("Détermination");
        QCOMPARE(QFontMetrics(bold).horizontalAdvance(word),
                 QFontMetrics(normal).horizontalAdvance(word) + int(word.size()));
        QCOMPARE(form.Button1->font().letterSpacing(), bold.letterSpacing());
    }

    void qtsOwnTextsAreFrenchAndOfferNoRefusedShortcut()
    {
        TestForm form;
        auto* field = static_cast<TEdit*>(form.Field);
        const std::unique_ptr<QMenu> menu(field->CreateFieldMenu());
        QStringList entries;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                entries << action->text().remove(QLatin1Char('&'));
        }
        for (const char* expected : {"Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer", "Tout sélectionner"})
            QVERIFY2(entries.contains(QString::fromUtf8(expected)), qPrintable(entries.join('|')));
        for (const QString& entry : entries)
            QVERIFY2(!entry.contains(QLatin1Char('\t')) && !entry.contains(QStringLiteral("Ctrl")), qPrintable(entry));

        QMessageBox box(QMessageBox::Critical, QStringLiteral("Titre"), QStringLiteral("Texte"), QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
        QMessageBox question(QMessageBox::Question, QStringLiteral("Titre"), QStringLiteral("Texte"),
                             QMessageBox::Cancel);
        QCOMPARE(question.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Annuler"));
    }

    void aMessageBoxIsWideEnoughForItsCaption()
    {
        const QString caption = QStringLiteral("Calculatrice Béton - Mortier");
        const auto box = MakeMessageBox({QMessageBox::NoIcon, caption, QStringLiteral("OK.")}, nullptr);
        QFont titleFont;
        titleFont.setPointSize(10);
        titleFont.setBold(true);
        QVERIFY(box->sizeHint().width() >= QFontMetrics(titleFont).horizontalAdvance(caption) + 100);
    }

    void composedTextGoesThroughTheKeyFilter()
    {
        TestForm form;
        auto* field = static_cast<TEdit*>(form.Field);
        field->OnKeyPress = [](char32_t key) -> char32_t { return key >= '0' && key <= '9' ? key : 0; };
        field->clear();
        QInputMethodEvent preedit(QStringLiteral("é"), {});
        QApplication::sendEvent(field, &preedit);
        QCOMPARE(field->text(), QString());
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("1é2"));
        QApplication::sendEvent(field, &commit);
        QCOMPARE(field->text(), QStringLiteral("12"));
    }

    void screenReadersNameEveryControl()
    {
        RowsForm form;
        form.show();
        const auto name = [](QObject* o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); };
        const auto description = [](QObject* o) {
            return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Description);
        };
        QCOMPARE(name(form.Field), QStringLiteral("Combien de m3 souhaitez-vous faire ?"));
        QCOMPARE(description(form.Field), QStringLiteral("m3"));
        // The field is labelled by its label, which a screen reader can follow both ways.
        QWidget* label = form.findChild<QWidget*>(QStringLiteral("Label1"));
        const auto related = [](QObject* o, QAccessible::Relation kind) {
            QList<QObject*> found;
            for (const auto& [target, relation] : QAccessible::queryAccessibleInterface(o)->relations(kind))
                found << target->object();
            return found;
        };
        QCOMPARE(related(form.Field, QAccessible::Label), QList<QObject*>{label});
        QCOMPARE(related(label, QAccessible::Labelled), QList<QObject*>{form.Field});
        // The radio buttons are one panel named by the question above them and labelled by it.
        QWidget* question = form.findChild<QWidget*>(QStringLiteral("Label4"));
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(form.First)->parent();
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name),
                 QStringLiteral("Pour quelle utilisation souhaitez-vous faire du béton ou du mortier ?"));
        QCOMPARE(related(group->object(), QAccessible::Label), QList<QObject*>{question});
        QCOMPARE(group->childCount(), 2);
        QCOMPARE(group->child(0)->object(), form.First);
        QCOMPARE(group->child(1)->object(), form.Second);
        for (QRadioButton* r : {form.First, form.Second})
            QCOMPARE(description(r), QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(&form)->role(), QAccessible::Window);
        QCOMPARE(name(&form), QStringLiteral("Calculatrice d'essai"));

        // The two pictures are links that a screen reader can press.
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(form.Image2);
        QCOMPARE(picture->role(), QAccessible::Link);
        QCOMPARE(name(form.Image1), QStringLiteral("Site Korvane"));
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Site Dastrel"));
        QVERIFY(picture->actionInterface());
        QVERIFY(picture->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        picture->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(opened_, QList<QUrl>{QUrl(PublisherAddress())});
    }

    void aLabelNamingAFieldShowsAnAmpersandAsItIs()
    {
        // A translation may put an "&" in a label: naming a field must not make it a shortcut mark.
        QWidget window;
        QLineEdit field(&window);
        TLabel plain(&window, QStringLiteral("Plain"), QStringLiteral("Portes & fenêtres :"), QRect(0, 0, 1, 13), {});
        TLabel naming(&window, QStringLiteral("Naming"), QStringLiteral("Portes & fenêtres :"), QRect(0, 20, 1, 13), {});
        naming.SetNamedField(&field);
        QCOMPARE(naming.size(), plain.size());
        QCOMPARE(naming.grab().toImage(), plain.grab().toImage());
        QCOMPARE(QAccessible::queryAccessibleInterface(&naming)->text(QAccessible::Name), QStringLiteral("Portes & fenêtres :"));
        naming.SetCaption(QStringLiteral("Fenêtres && portes"));
        plain.SetCaption(QStringLiteral("Fenêtres && portes"));
        QCOMPARE(naming.grab().toImage(), plain.grab().toImage());
    }

    void enterPressesTheFocusedButtonOnly()
    {
        TestForm form;
        int calculations = 0;
        form.OnCalculate = [&] { ++calculations; };
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // No button is a default button: Enter in a field presses none.
        form.Field->setFocus(Qt::TabFocusReason);
        form.Field->clear();
        QTest::keyClick(form.Field, Qt::Key_Return);
        QCOMPARE(calculations, 0);
        // Tabbing to the calculate button leaves the field by its exit rule; Enter, on the main
        // keyboard or the keypad, then presses the button.
        QTest::keyClick(form.Field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.Button1);
        QCOMPARE(form.Field->text(), QStringLiteral("1"));
        QTest::keyClick(form.Button1, Qt::Key_Return);
        QCOMPARE(calculations, 1);
        QTest::keyClick(form.Button1, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(calculations, 2);
        // A key held down presses once, not once for every repeat.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(form.Button1, &repeat);
        QCOMPARE(calculations, 2);
        // Space still presses it, and the buttons are still drawn as plain ones.
        QTest::keyClick(form.Button1, Qt::Key_Space);
        QCOMPARE(calculations, 3);
        for (QPushButton* b : {form.Button1, form.BtnPrint, form.BtnQuit})
            QVERIFY(!b->isDefault() && !b->autoDefault());
        // Enter on "Quitter" quits.
        form.BtnQuit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.BtnQuit, Qt::Key_Return);
        QVERIFY(!form.isVisible());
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
