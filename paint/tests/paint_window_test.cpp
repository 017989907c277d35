// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Both paint calculator windows driven as a user would.
#include <QTest>

#include <memory>

#include "calcframe/application.h"
#include "calcframe/core/entry_fields.h"
#include "common/core/fpenv.h"
#include "paint/Unit1.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/window_helpers.h"

using calcframe::Application;
using namespace korvane_test;
using paint::TVariant;

Q_DECLARE_METATYPE(paint::TVariant)

namespace {

const QString kReset = QString::fromUtf8(korvane::kResetText);
const QString kShortReset = QString::fromUtf8(korvane::kShortResetText);

QString Litres(int n)
{
    return n == 1 ? QStringLiteral("Vous avez besoin d'un litre de peinture.")
                  : QStringLiteral("Vous avez besoin de %1 litres de peinture.").arg(n);
}

QString TitleOf(TVariant variant)
{
    return variant == TVariant::Wall ? QStringLiteral("Calculatrice Peinture murale")
                                     : QStringLiteral("Calculatrice Peinture de plafond");
}

void AddVariants()
{
    QTest::addColumn<TVariant>("variant");
    QTest::newRow("wall") << TVariant::Wall;
    QTest::newRow("ceiling") << TVariant::Ceiling;
}

}  // namespace

class PaintWindowTest : public QObject {
    Q_OBJECT

    MessageBoxRecorder messages_;

    // A shown, active window, so that the focus moves as the user moves it.
    std::unique_ptr<paint::TForm1> Open(TVariant variant)
    {
        auto form = std::make_unique<paint::TForm1>(variant);
        if (!ShowActive(*form))
            qFatal("the window did not become active");
        return form;
    }

    static void Choose(QRadioButton* support)
    {
        QTest::mouseClick(support, Qt::LeftButton, {}, QPoint(6, 8));
    }

private slots:
    void initTestCase() { StartApplication(); }
    void init() { StartTest(messages_); }

    void theWindowIsLaidOutAsDrawn_data() { AddVariants(); }
    void theWindowIsLaidOutAsDrawn()
    {
        QFETCH(TVariant, variant);
        const bool wall = variant == TVariant::Wall;
        paint::TForm1 form(variant);

        // What every window shares (title, heading, size, tab order, captions within the panel) is
        // in the six-window table (tests/calculator_windows_test.cpp); here, this window's own rows.
        QCOMPARE(form.Image1->y(), wall ? 80 : 64);
        QCOMPARE(form.Image2->y(), wall ? 250 : 218);

        // Every control of the rows: left, top on the wall, top on the ceiling (-1: absent),
        // width, height.
        struct Place {
            const char* name;
            int left, wallTop, ceilingTop, width, height;
        };
        const Place places[] = {
            {"Bevel1", 18, 2, 2, 259, wall ? 96 : 55},
            {"Shape1", 22, 6, 6, 251, 22},
            {"Label1", 30, 10, 10, 90, 13},
            {"EditSurf", 216, 10, 10, 33, 13},
            {"Label6", 255, 10, 10, 14, 13},
            {"Shape5", 215, 23, 23, 37, 1},
            {"Shape8", 22, 32, -1, 251, 35},
            {"Label8", 30, 36, -1, 145, 26},
            {"_EditSurfMoins", 216, 42, -1, 33, 13},
            {"Label9", 255, 42, -1, 14, 13},
            {"Shape9", 215, 55, -1, 37, 1},
            {"Shape3", 22, 72, 31, 251, 22},
            {"Label2", 30, 76, 35, 145, 13},
            {"EditCouches", 216, 76, 35, 25, 13},
            {"Shape4", 215, 89, 48, 26, 1},
            {"Bevel2", 18, 104, 64, 259, 108},
            {"Shape2", 22, 109, 69, 251, 99},
            {"Label4", 30, 113, 73, 235, 13},
            {"Choix5", 35, 136, 96, 110, 17},
            {"Choix1", 35, 159, 119, 110, 17},
            {"Choix2", 155, 159, 119, 110, 17},
            {"Choix3", 35, 181, 141, 110, 17},
            {"Choix4", 155, 181, 141, 110, 17},
            {"Bevel3", 18, 218, 178, 259, 49},
            {"Shape6", 22, 222, 182, 251, 41},
            {"Label3", 30, 226, 186, 150, 13},
            {"EditRdt", 192, 226, 186, 33, 13},
            {"Label5", 231, 226, 186, 31, 13},
            {"Shape7", 191, 239, 199, 37, 1},
            {"Label7", 29, 243, 203, 143, 13},
            {"ShapeResult", 0, 281, 241, 297, 37},
            {"Button1", 23, 328, 288, 72, 26},
            {"BtnPrint", 111, 328, 288, 72, 26},
            {"BtnQuit", 199, 328, 288, 72, 26},
        };
        for (const Place& p : places) {
            // Where it lies on the panel, whatever holds it (the supports lie in their group's box).
            QWidget* w = form.Panel1->findChild<QWidget*>(QLatin1String(p.name));
            const int top = wall ? p.wallTop : p.ceilingTop;
            if (top < 0) {
                QVERIFY2(w == nullptr, p.name);
                continue;
            }
            QVERIFY2(w != nullptr, p.name);
            QCOMPARE(QRect(w->mapTo(form.Panel1, QPoint(0, 0)), w->size()), QRect(p.left, top, p.width, p.height));
        }
        QCOMPARE(form.LblResult->pos(), QPoint(8, wall ? 286 : 246));

        // The fields, their texts and families, and the supports with their factors.
        QCOMPARE(form.EditSurf->text(), QStringLiteral("15"));
        QCOMPARE(form.EditCouches->text(), QStringLiteral("1"));
        QCOMPARE(form.EditRdt->text(), QStringLiteral("10"));
        if (wall)
            QCOMPARE(form._EditSurfMoins->text(), QStringLiteral("2,5"));
        const QList<std::pair<QRadioButton*, int>> supports{
            {form.Choix5, 1}, {form.Choix1, 2}, {form.Choix2, 3}, {form.Choix3, 2}, {form.Choix4, 2}};
        const QStringList captions{QStringLiteral("Plâtre"), QStringLiteral("Crépi / Brique"), QStringLiteral("Parpaing"),
                                   QStringLiteral("Papier peint"), QStringLiteral("Fibre de verre")};
        for (qsizetype i = 0; i < supports.size(); ++i) {
            QCOMPARE(supports[i].first->text(), captions[i]);
            QCOMPARE(paint::TForm1::Tag(supports[i].first), supports[i].second);
            QCOMPARE(supports[i].first->isChecked(), i == 0);
        }
        QCOMPARE(paint::CoefSupport, 1);

        // The yield row is shaded like the result panel; the other rows stay white.
        QCOMPARE(form.Shape6->BrushColor(), calcframe::kShadedColour);
        QCOMPARE(form.EditRdt->palette().color(QPalette::Base), calcframe::kShadedColour);
        QCOMPARE(form.EditSurf->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(form.Shape1->BrushColor(), QColor(Qt::white));
    }

    void answersThroughTheFields_data()
    {
        QTest::addColumn<TVariant>("variant");
        QTest::addColumn<QString>("surface");
        QTest::addColumn<QString>("openings");
        QTest::addColumn<QString>("coats");
        QTest::addColumn<QString>("yield");
        QTest::addColumn<QString>("support");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("openingsAfter");
        const QString tooLarge = QString::fromUtf8(paint::kOpeningsTooLarge);
        QTest::newRow("wall, defaults") << TVariant::Wall << "15" << "2,5" << "1" << "10" << "Choix5" << Litres(2) << "2,5";
        QTest::newRow("ceiling, defaults") << TVariant::Ceiling << "15" << "" << "1" << "10" << "Choix5" << Litres(2) << "";
        QTest::newRow("wall, breeze block") << TVariant::Wall << "15" << "2,5" << "1" << "10" << "Choix2" << Litres(4) << "2,5";
        QTest::newRow("ceiling, one litre") << TVariant::Ceiling << "10" << "" << "1" << "10" << "Choix5" << Litres(1) << "";
        QTest::newRow("ceiling, 10,1") << TVariant::Ceiling << "10.1" << "" << "1" << "10" << "Choix5" << Litres(2) << "";
        // The openings typed as a comma and 1: leaving the field writes the 0 in front.
        QTest::newRow("wall, 1,1 less 0,1") << TVariant::Wall << "1,1" << "\b,1" << "1" << "1" << "Choix5" << Litres(2) << "0,1";
        // A 0 stands in the openings field when left: a wall without openings.
        QTest::newRow("wall, no openings") << TVariant::Wall << "20" << "0" << "2" << "10" << "Choix1" << Litres(8) << "0";
        QTest::newRow("ceiling, rough-cast") << TVariant::Ceiling << "20" << "" << "2" << "10" << "Choix1" << Litres(8) << "";
        QTest::newRow("wall, equal surfaces") << TVariant::Wall << "2,5" << "2,5" << "1" << "10" << "Choix5" << tooLarge << "2,5";
        QTest::newRow("wall, zero coats") << TVariant::Wall << "15" << "2,5" << "00" << "10" << "Choix5" << Litres(0) << "2,5";
        // A lone 0 is repaired to 1 when the field is left, in the coats and the yield alike.
        QTest::newRow("ceiling, 0 coats left") << TVariant::Ceiling << "15" << "" << "0" << "0" << "Choix5" << Litres(15) << "";
    }
    void answersThroughTheFields()
    {
        QFETCH(TVariant, variant);
        QFETCH(QString, surface);
        QFETCH(QString, openings);
        QFETCH(QString, coats);
        QFETCH(QString, yield);
        QFETCH(QString, support);
        QFETCH(QString, answer);
        QFETCH(QString, openingsAfter);
        auto form = Open(variant);
        Type(form->EditSurf, surface);
        if (form->_EditSurfMoins)
            Type(form->_EditSurfMoins, openings);
        Type(form->EditCouches, coats);
        Choose(form->Panel1->findChild<QRadioButton*>(support));
        Type(form->EditRdt, yield);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->ResultText(), answer);
        if (form->_EditSurfMoins)
            QCOMPARE(form->_EditSurfMoins->text(), openingsAfter);
        // The second click, whatever direction the first one left, gives the same answer.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->ResultText(), answer);
        QVERIFY(messages_.boxes.isEmpty());
        QVERIFY(form->LblResult->geometry().bottom() < form->ShapeResult->geometry().bottom());
    }

    void theSupportFactorChangesOnlyWithAnotherFactor_data() { AddVariants(); }
    void theSupportFactorChangesOnlyWithAnotherFactor()
    {
        QFETCH(TVariant, variant);
        const bool wall = variant == TVariant::Wall;
        auto form = Open(variant);

        // Rough-cast: factor 2 instead of 1, the short reset text, and the next answer doubled.
        Choose(form->Choix1);
        QCOMPARE(paint::CoefSupport, 2);
        QCOMPARE(form->ResultText(), kShortReset);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        const QString doubled = Litres(3);  // 1,25 × 2 on the wall, 1,5 × 2 on the ceiling
        QCOMPARE(form->ResultText(), doubled);

        // Wallpaper, glass fibre, and the chosen support again: the same factor, the answer stays.
        for (QRadioButton* same : {form->Choix3, form->Choix4, form->Choix4}) {
            Choose(same);
            QVERIFY(same->isChecked());
            QCOMPARE(paint::CoefSupport, 2);
            QCOMPARE(form->ResultText(), doubled);
        }

        // Back to plaster, then breeze block: each a new factor.
        Choose(form->Choix5);
        QCOMPARE(paint::CoefSupport, 1);
        QCOMPARE(form->ResultText(), kShortReset);
        form->SetResultText(QStringLiteral("affiché"));
        Choose(form->Choix2);
        QCOMPARE(paint::CoefSupport, 3);
        QCOMPARE(form->ResultText(), kShortReset);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->ResultText(), Litres(wall ? 4 : 5));

        // A new window starts from plaster whatever the last one chose.
        paint::TForm1 next(variant);
        QCOMPARE(paint::CoefSupport, 1);
        QVERIFY(messages_.boxes.isEmpty());
    }

    void fieldChangesPutBackTheirResetTexts_data() { AddVariants(); }
    void fieldChangesPutBackTheirResetTexts()
    {
        QFETCH(TVariant, variant);
        auto form = Open(variant);
        QList<std::pair<calcframe::TEdit*, QString>> fields{
            {form->EditSurf, kReset}, {form->EditCouches, kShortReset}, {form->EditRdt, kReset}};
        if (form->_EditSurfMoins)
            fields << std::pair{form->_EditSurfMoins, kReset};
        for (const auto& [field, reset] : fields) {
            form->SetResultText(QStringLiteral("affiché"));
            Type(field, QStringLiteral("2"));
            QCOMPARE(form->ResultText(), reset);
        }
        // The coats field takes digits only, three at most.
        Type(form->EditCouches, QStringLiteral("1,2.3a45"));
        QCOMPARE(form->EditCouches->text(), QStringLiteral("123"));
        // Leaving a field: a lone 0 becomes 1, except in the openings field.
        for (const auto& [field, reset] : fields) {
            Type(field, QStringLiteral("0"));
            QTest::mouseClick(form->Button1, Qt::LeftButton);
            QCOMPARE(field->text(), field == form->_EditSurfMoins ? QStringLiteral("0") : QStringLiteral("1"));
        }
        QVERIFY(messages_.boxes.isEmpty());
    }

    void aZeroYieldIsReportedAndTheWindowGoesOn_data()
    {
        QTest::addColumn<TVariant>("variant");
        QTest::addColumn<QString>("coats");
        QTest::addColumn<QString>("message");
        const QString zero = QStringLiteral("Division par zéro en virgule flottante.");
        const QString invalid = QStringLiteral("Opération en virgule flottante incorrecte.");
        QTest::newRow("wall") << TVariant::Wall << "1" << zero;
        QTest::newRow("ceiling") << TVariant::Ceiling << "1" << zero;
        QTest::newRow("wall, zero coats") << TVariant::Wall << "00" << invalid;
        QTest::newRow("ceiling, zero coats") << TVariant::Ceiling << "00" << invalid;
    }
    void aZeroYieldIsReportedAndTheWindowGoesOn()
    {
        QFETCH(TVariant, variant);
        QFETCH(QString, coats);
        QFETCH(QString, message);
        auto form = Open(variant);
        Type(form->EditCouches, coats);
        Type(form->EditRdt, QStringLiteral("0,0"));
        form->SetResultText(Litres(7));  // what the panel shows before the click
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->EditRdt->text(), QStringLiteral("0,0"));
        VerifyFaultReported(*form, messages_, TitleOf(variant), message, Litres(7));
        if (QTest::currentTestFailed())
            return;

        Type(form->EditCouches, QStringLiteral("1"));
        Type(form->EditRdt, QStringLiteral("10"));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->ResultText(), Litres(2));
        QCOMPARE(messages_.boxes.size(), 1);
    }

    void aPastedNonNumberIsReportedForTheFirstFieldRead_data()
    {
        QTest::addColumn<TVariant>("variant");
        QTest::addColumn<QString>("reported");
        QTest::newRow("wall: the openings before the surface") << TVariant::Wall << "\"2b\" n'est pas une valeur correcte.";
        QTest::newRow("ceiling: the surface first") << TVariant::Ceiling << "\"1a\" n'est pas une valeur correcte.";
    }
    void aPastedNonNumberIsReportedForTheFirstFieldRead()
    {
        QFETCH(TVariant, variant);
        QFETCH(QString, reported);
        auto form = Open(variant);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->ResultText(), Litres(2));
        // Pasting reports each text at once, and the result stays as it was.
        const QList<std::pair<calcframe::TEdit*, QString>> pasted{
            {form->EditSurf, QStringLiteral("1a")}, {form->_EditSurfMoins, QStringLiteral("2b")},
            {form->EditRdt, QStringLiteral("4d")}};
        for (const auto& [field, text] : pasted) {
            if (!field)
                continue;
            field->selectAll();
            field->insert(text);
        }
        const qsizetype afterPasting = messages_.boxes.size();
        QCOMPARE(afterPasting, form->_EditSurfMoins ? 3 : 2);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(messages_.boxes.size(), afterPasting + 1);
        QCOMPARE(messages_.boxes.last().title, TitleOf(variant));
        QCOMPARE(messages_.boxes.last().text, reported);
        QCOMPARE(form->ResultText(), Litres(2));
    }
};

QTEST_MAIN(PaintWindowTest)
#include "paint_window_test.moc"
