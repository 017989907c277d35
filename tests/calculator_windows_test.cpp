// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What all the calculator windows must do alike, over one table of the windows: each starts with
// its title, heading, size, texts and tab order, every control and caption fits its place, every
// field has a screen-reader name that says what it holds, in French and translated, and the result
// panel holds a text of four lines however it arrives, and gives the drawn window back for a text
// that fits.
#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calcframe/core/multilangue.h"
#include "concrete_mix/Unit1.h"
#include "generated/calculator_windows.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/window_helpers.h"

using namespace korvane_test;

namespace {

using korvane_test::FieldName;
using korvane_test::Window;

// One row per calculator of calculators.txt, each given by its folder.
const std::vector<Window>& Windows()
{
    static const std::vector<Window> kWindows = korvane_test::CalculatorWindows();
    return kWindows;
}

// The English text the translation below gives a field's label.
QString Translated(const FieldName& f)
{
    return QStringLiteral("Name of %1").arg(QLatin1String(f.field));
}

QString AccessibleName(QObject* o)
{
    return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name);
}

void Select(std::int32_t language, const std::vector<std::string>& lines)
{
    korvane::LanguageIndex() = language;
    korvane::TranslationLines() = lines;
}

const QString kFourLines = QStringLiteral("Une\rdeux\rtrois\rquatre");

// The whole result text lies on the shaded panel, five pixels in from its bottom edge as from its
// top, the buttons lie below the panel and the window holds them.
void VerifyThePanelHoldsTheText(calcframe::TForm1& form, int lines)
{
    const QRect text = form.LblResult->geometry();
    const QRect panel = form.ShapeResult->geometry();
    QCOMPARE(text.height(), 13 * lines);
    QVERIFY(panel.contains(text));
    QVERIFY(panel.y() + panel.height() >= text.y() + text.height() + 5);
    for (QPushButton* button : {form.Button1, form.BtnPrint, form.BtnQuit})
        QVERIFY(button->y() >= panel.y() + panel.height());
    QCOMPARE(form.Panel1->height(), form.Button1->y() + form.Button1->height() + 6);
    QCOMPARE(form.height(), form.Panel1->y() + form.Panel1->height());
}

// The window as this screen shows it, one image pixel a device pixel.
QImage OnThisScreen(QWidget& widget)
{
    QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// How far a scaled image, shrunk back to ratio 1 by averaging, lies from the image at ratio 1: the
// root mean square of the three colour channels' differences, from 0 to 1.
double ShrunkBackRmse(const QImage& at100, const QImage& scaled)
{
    const QImage back = scaled.scaled(at100.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int y = 0; y < at100.height(); ++y) {
        for (int x = 0; x < at100.width(); ++x) {
            for (const int shift : {16, 8, 0}) {
                const double e = (int((at100.pixel(x, y) >> shift) & 0xff) - int((back.pixel(x, y) >> shift) & 0xff)) / 255.0;
                sum += e * e;
            }
        }
    }
    return std::sqrt(sum / (3.0 * at100.width() * at100.height()));
}

// The rectangle of the dark pixels: text ink on the windows' light grounds.
QRect InkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QRect Scaled(const QRect& r, qreal scale)
{
    return QRectF(QPointF(r.topLeft()) * scale, QSizeF(r.size()) * scale).toAlignedRect();
}

}  // namespace

class CalculatorWindowsTest : public QObject {
    Q_OBJECT

    MessageBoxRecorder messages_;

    static const Window& Current()
    {
        QFETCH(int, window);
        return Windows()[std::size_t(window)];
    }

private slots:
    void initTestCase() { StartApplication(); }
    void init() { StartTest(messages_); }
    void cleanup() { Select(0, {}); }

    void startsAsDesigned_data()
    {
        QTest::addColumn<int>("window");
        for (std::size_t i = 0; i < Windows().size(); ++i)
            QTest::newRow(Windows()[i].program) << int(i);
    }
    void startsAsDesigned()
    {
        const Window& w = Current();
        const std::unique_ptr<calcframe::TForm1> form = w.create();
        QCOMPARE(form->windowTitle(), QString::fromUtf8(w.title));
        QCOMPARE(calcframe::Application().Title(), QString::fromUtf8(w.title));
        QCOMPARE(form->LblTitre->Caption(), QString::fromUtf8(w.heading));
        QCOMPARE(form->size(), w.size);
        QCOMPARE(form->Panel1->geometry(), QRect(93, 54, w.panelWidth, w.size.height() - 54));
        QCOMPARE(form->ResultText(), QString::fromUtf8(w.resultAtStart));
        QCOMPARE(form->Button1->text(), QString::fromUtf8(w.button1));
        QVERIFY(form->Button1->font().bold());
        for (std::size_t i = 0; i + 1 < w.tabOrder.size(); ++i) {
            auto* from = form->findChild<QWidget*>(QLatin1String(w.tabOrder[i]));
            QVERIFY2(from, w.tabOrder[i]);
            QCOMPARE(NextTabStop(from)->objectName(), QLatin1String(w.tabOrder[i + 1]));
        }
    }

    // Every control lies inside the panel, the heading's two lines are whole and every choice's
    // caption fits its button.
    void everyCaptionFitsItsPlace_data() { startsAsDesigned_data(); }
    void everyCaptionFitsItsPlace()
    {
        const std::unique_ptr<calcframe::TForm1> form = Current().create();
        const QRect panel(QPoint(0, 0), form->Panel1->size());
        for (QWidget* w : form->Panel1->findChildren<QWidget*>())
            QVERIFY2(panel.contains(w->geometry()), qPrintable(w->objectName()));
        QCOMPARE(form->LblTitre->height(), 26);
        for (QRadioButton* r : form->Panel1->findChildren<QRadioButton*>()) {
            const int needed = r->sizeHint().width();
            QVERIFY2(needed <= r->width(), qPrintable(r->text() + " needs " + QString::number(needed)));
        }
    }

    void everyFieldIsNamedForWhatItHolds_data() { startsAsDesigned_data(); }
    void everyFieldIsNamedForWhatItHolds()
    {
        const Window& w = Current();
        // Every field of the window is in the table.
        const std::unique_ptr<calcframe::TForm1> french = w.create();
        QCOMPARE(french->Panel1->findChildren<calcframe::TEdit*>().size(), qsizetype(w.fields.size()));
        for (const FieldName& f : w.fields)
            QCOMPARE(AccessibleName(french->findChild<calcframe::TEdit*>(f.field)), QString::fromUtf8(f.name));

        // Translated, a field takes the name its row shows; a name the window gives stays.
        std::vector<std::string> lines;
        for (const FieldName& f : w.fields) {
            if (f.label)
                lines.push_back("Form1." + std::string(f.label) + ".Caption;" + Translated(f).toStdString());
        }
        Select(1, lines);
        const std::unique_ptr<calcframe::TForm1> translated = w.create();
        for (const FieldName& f : w.fields) {
            const QString expected = f.label ? Translated(f) : QString::fromUtf8(f.name);
            QCOMPARE(AccessibleName(translated->findChild<calcframe::TEdit*>(f.field)), expected);
        }
        QVERIFY(messages_.boxes.isEmpty());
    }

    void theResultPanelHoldsFourLines_data() { startsAsDesigned_data(); }
    void theResultPanelHoldsFourLines()
    {
        const Window& w = Current();
        const std::unique_ptr<calcframe::TForm1> form = w.create();
        const QString atStart = form->ResultText();
        const QImage drawn = form->grab().toImage();

        // As a calculation writes it.
        form->SetResultText(kFourLines);
        VerifyThePanelHoldsTheText(*form, 4);
        // A text that fits gives the window back as it was drawn, to the pixel.
        form->SetResultText(atStart);
        QCOMPARE(form->grab().toImage(), drawn);

        // As a translation puts it there when the window is created.
        Select(1, {"Form1.LblResult.Caption;Une\\ndeux\\ntrois\\nquatre"});
        const std::unique_ptr<calcframe::TForm1> translated = w.create();
        QCOMPARE(translated->ResultText(), QStringLiteral("Une\r\ndeux\r\ntrois\r\nquatre"));
        VerifyThePanelHoldsTheText(*translated, 4);
        QVERIFY(messages_.boxes.isEmpty());
    }

    // Run on a screen scaled by QT_SCALE_FACTOR: the window reads as at device pixel ratio 1, only
    // bigger. At whole ratios its text is the text at ratio 1, each pixel a block of device pixels;
    // at fractional ones, shrunk back, it lies near the window at ratio 1. What prints is the window
    // at ratio 1, whatever the screen.
    void looksAsAtOneHundredPercentOnAScaledScreen_data() { startsAsDesigned_data(); }
    void looksAsAtOneHundredPercentOnAScaledScreen()
    {
        const qreal scale = qApp->devicePixelRatio();
        if (scale == 1.0)
            QSKIP("for a scaled screen (QT_SCALE_FACTOR)");
        const std::unique_ptr<calcframe::TForm1> form = Current().create();
        const QImage at100 = form->ClientImage();
        const QImage shown = OnThisScreen(*form);
        QCOMPARE(at100.size(), form->size());
        QCOMPARE(shown.size(), form->size() * scale);
        const double rmse = ShrunkBackRmse(at100, shown);
        // At a fractional ratio a logical pixel straddles device pixels and shrinking back blurs it:
        // even the font alone, drawn exactly at 1.25, lies 0.10 from itself at ratio 1.
        const double limit = scale >= 2 ? 0.06 : scale >= 1.5 ? 0.09 : 0.10;
        QVERIFY2(rmse <= limit, qPrintable(QStringLiteral("RMSE %1").arg(rmse)));

        if (scale == std::floor(scale)) {
            const int n = int(scale);
            QList<QWidget*> texts;
            for (QWidget* w : form->findChildren<calcframe::TLabel*>())
                texts << w;
            for (QWidget* w : form->findChildren<calcframe::TEdit*>())
                texts << w;
            for (QWidget* text : texts) {
                const QRect r(text->mapTo(form.get(), QPoint(0, 0)), text->size());
                const QImage blocks = at100.copy(r).scaled(r.size() * n, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                QVERIFY2(shown.copy(Scaled(r, n)) == blocks, qPrintable(text->objectName()));
            }
        }

        // The pictures print as a screen of ratio 1 shows them, not from their larger versions.
        QImage picture(form->Image1->size(), QImage::Format_RGB32);
        picture.fill(form->palette().color(QPalette::Window));
        QPainter(&picture).drawPixmap(0, 0, form->Image1->pixmap());
        QCOMPARE(at100.copy(form->Image1->geometry()), picture);
    }

    // Frame-level, on a scaled screen: the heading, a row's label and a field holding "999,99" are
    // whole, neither clipped nor spread: their ink covers the scaled rectangle of their ink at ratio 1.
    void textIsWholeOnAScaledScreen()
    {
        const qreal scale = qApp->devicePixelRatio();
        if (scale == 1.0)
            QSKIP("for a scaled screen (QT_SCALE_FACTOR)");
        concrete_mix::TForm1 form;
        form.EditVol->setText(QStringLiteral("999,99"));
        const QImage at100 = form.ClientImage();
        const QImage shown = OnThisScreen(form);
        for (QWidget* text : std::initializer_list<QWidget*>{form.LblTitre, form.Label1, form.EditVol}) {
            const QRect r(text->mapTo(&form, QPoint(0, 0)), text->size());
            const QRect ink = InkBounds(at100.copy(r));
            const QRect inkShown = InkBounds(shown.copy(Scaled(r, scale)));
            const QRect expected = Scaled(ink, scale);
            const QString where = text->objectName() + QStringLiteral(": %1,%2 %3x%4 for %5,%6 %7x%8")
                                      .arg(inkShown.x()).arg(inkShown.y()).arg(inkShown.width()).arg(inkShown.height())
                                      .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height());
            for (const auto& [got, want] : {std::pair{inkShown.left(), expected.left()}, {inkShown.top(), expected.top()},
                                            {inkShown.right(), expected.right()}, {inkShown.bottom(), expected.bottom()}})
                QVERIFY2(std::abs(got - want) <= 2, qPrintable(where));
        }
    }
};

QTEST_MAIN(CalculatorWindowsTest)
#include "calculator_windows_test.moc"
