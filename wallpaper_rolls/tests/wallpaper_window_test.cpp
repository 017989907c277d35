// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The wallpaper calculator window driven as a user would.
#include <QTest>

#include <algorithm>

#include "calcframe/application.h"
#include "common/core/fpenv.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/window_helpers.h"
#include "wallpaper_rolls/Unit1.h"

using calcframe::Application;
using namespace korvane_test;
using calcframe::TEdit;

namespace {

const QString kTitle = QStringLiteral("Calculatrice papier peint");
const QString kResetText = QStringLiteral("Remplissez les champs puis appuyez de nouveau sur \"Calculer\".");

QColor Background(const TEdit* field)
{
    return field->palette().color(QPalette::Base);
}

}  // namespace

class WallpaperWindowTest : public QObject {
    Q_OBJECT

    MessageBoxRecorder messages_;

    // Wall length, wall height, allowance, roll length, roll width.
    static void Fill(wallpaper_rolls::TForm1& form, const QStringList& texts)
    {
        const QList<TEdit*> fields{form.EditLongMur, form.EditHautMur, form._EditRaccords, form.EditLongR,
                                   form.EditLargR};
        for (qsizetype i = 0; i < fields.size(); ++i)
            fields[i]->setText(texts[i]);
    }

    static void Focus(wallpaper_rolls::TForm1& form, TEdit* field)
    {
        QVERIFY(ShowActive(form));
        field->setFocus(Qt::TabFocusReason);
        QVERIFY(field->hasFocus());
    }

private slots:
    void initTestCase() { StartApplication(); }
    void init() { StartTest(messages_); }

    // What every window shares (title, heading, size, tab order, captions within the panel) is in
    // the six-window table (tests/calculator_windows_test.cpp); here, this window's own rows.
    void startsAsDesigned()
    {
        wallpaper_rolls::TForm1 form;
        QCOMPARE(form.ShapeResult->geometry(), QRect(0, 182, 297, 52));
        QCOMPARE(form.Label16->text(), QStringLiteral("Largeur des arasements : 0.06 m"));

        const struct {
            TEdit* field;
            QPoint at;
            QString text;
            bool flag;
            QString underline;
            bool shaded;
        } fields[] = {
            {form.EditLongMur, {216, 10}, "10", false, "Shape5", false},
            {form.EditHautMur, {216, 41}, "2,5", false, "Shape6", false},
            {form._EditRaccords, {216, 83}, "0", false, "Shape7", false},
            {form.EditLongR, {151, 147}, "10", false, "Shape8", true},
            {form.EditLargR, {216, 147}, "0,53", true, "Shape9", true},
        };
        for (const auto& f : fields) {
            const QString name = f.field->objectName();
            QCOMPARE(f.field->geometry(), QRect(f.at, QSize(33, 13)));
            QCOMPARE(f.field->text(), f.text);
            QCOMPARE(f.field->Ctl3D(), f.flag);
            QCOMPARE(f.field->Tag(), 0);
            QCOMPARE(Background(f.field), f.shaded ? calcframe::kShadedColour : QColor(Qt::white));
            auto* underline = form.Panel1->findChild<calcframe::TShape*>(f.underline);
            QVERIFY2(underline, qPrintable(name));
            QCOMPARE(underline->geometry(), QRect(f.at + QPoint(0, 13), QSize(37, 1)));
        }
        QCOMPARE(form._EditRaccords->objectName(), QStringLiteral("_EditRaccords"));
        QCOMPARE(form.Shape4->BrushColor(), calcframe::kShadedColour);
        QCOMPARE(form.Shape1->BrushColor(), QColor(Qt::white));
        QCOMPARE(form.ShapeResult->BrushColor(), calcframe::kShadedColour);
    }

    void everyCaptionFitsItsRow()
    {
        wallpaper_rolls::TForm1 form;
        // Each label ends before what stands right of it, and inside its box.
        const struct {
            calcframe::TLabel* label;
            int rightLimit;
        } labels[] = {
            {form.Label1, form.EditLongMur->x()},   {form.Label3, form.EditHautMur->x()},
            {form.Label4, form._EditRaccords->x()}, {form.Label15, form.EditLongR->x()},
            {form.Label11, form.EditLargR->x()},    {form.Label2, form.Shape4->geometry().right()},
            {form.Label16, form.Bevel2->geometry().right()},
        };
        for (const auto& l : labels)
            QVERIFY2(l.label->geometry().right() < l.rightLimit, qPrintable(l.label->objectName()));
        QVERIFY(form.Label11->x() > form.EditLongR->geometry().right());
        for (calcframe::TLabel* unit : {form.Label6, form.Label8, form.Label9, form.Label7})
            QVERIFY2(unit->geometry().right() < form.Shape1->geometry().right(), qPrintable(unit->objectName()));
    }

    void showsTheCounts_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("result");
        QTest::newRow("initial texts") << QStringList{"10", "2,5", "0", "10", "0,53"}
            << "Vous avez besoin de 19 lés (bandes).\rVous pouvez faire 3 lés (bandes) par rouleau.\r"
               "Il vous faudra donc 7 rouleaux de papier peint.";
        QTest::newRow("one of each") << QStringList{"0,53", "2,5", "0", "3", "0,53"}
            << "Vous avez besoin d'un lé (bande).\rVous pouvez faire un lé (bande) par rouleau.\r"
               "Il vous faudra donc un rouleau de papier peint.";
        QTest::newRow("allowance 0,84") << QStringList{"10", "2,5", "0,84", "10", "0,53"}
            << "Vous avez besoin de 19 lés (bandes).\rVous pouvez faire 2 lés (bandes) par rouleau.\r"
               "Il vous faudra donc 10 rouleaux de papier peint.";
        QTest::newRow("walls 2,44 m high") << QStringList{"10", "2,44", "0", "10", "0,53"}
            << "Vous avez besoin de 19 lés (bandes).\rVous pouvez faire 4 lés (bandes) par rouleau.\r"
               "Il vous faudra donc 5 rouleaux de papier peint.";
        QTest::newRow("walls 5,3 m long") << QStringList{"5,3", "2,5", "0", "10", "0,53"}
            << "Vous avez besoin de 10 lés (bandes).\rVous pouvez faire 3 lés (bandes) par rouleau.\r"
               "Il vous faudra donc 4 rouleaux de papier peint.";
        QTest::newRow("no wall") << QStringList{"0,0", "2,5", "0", "10", "0,53"}
            << "Vous n'avez besoin d'aucun lé (bande).\rVous pouvez faire 3 lés (bandes) par rouleau.\r"
               "Il ne vous faudra donc aucun rouleau de papier peint.";
        QTest::newRow("largest counts") << QStringList{"999,99", "0,01", "0", "999,99", "0,01"}
            << "Vous avez besoin de 99999 lés (bandes).\rVous pouvez faire 14285 lés (bandes) par rouleau.\r"
               "Il vous faudra donc 8 rouleaux de papier peint.";
    }
    void showsTheCounts()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, result);
        wallpaper_rolls::TForm1 form;
        form.show();
        Fill(form, texts);
        VerifyTwoClicks(form, messages_, result);
        if (QTest::currentTestFailed())
            return;
        // The sentences stand inside the result panel, above the buttons: on three lines in the
        // window as drawn, or in a panel grown for a sentence too long for one line.
        QVERIFY(form.LblResult->geometry().bottom() < form.ShapeResult->geometry().bottom());
        QVERIFY(form.ShapeResult->geometry().bottom() < form.Button1->y());
        const int grown = std::max(0, 5 + form.LblResult->height() + 5 - 52);
        QCOMPARE(grown == 0, form.LblResult->height() == 3 * 13);
        QCOMPARE(form.size(), QSize(404, 331 + grown));
    }

    void faultsAreReportedAndTheWindowStaysUsable_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message");
        QTest::newRow("roll 2 m") << QStringList{"10", "2,5", "0", "2", "0,53"}
                                  << "Division par zéro en virgule flottante.";
        QTest::newRow("roll width 0,0") << QStringList{"10", "2,5", "0", "10", "0,0"}
                                        << "Division par zéro en virgule flottante.";
        QTest::newRow("width and length 0,0") << QStringList{"0,0", "2,5", "0", "10", "0,0"}
                                              << "Opération en virgule flottante incorrecte.";
    }
    void faultsAreReportedAndTheWindowStaysUsable()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        wallpaper_rolls::TForm1 form;
        form.show();
        Fill(form, texts);
        form.LblResult->SetCaption(QStringLiteral("Un texte"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        VerifyFaultReported(form, messages_, kTitle, message, QStringLiteral("Un texte"));
        if (QTest::currentTestFailed())
            return;

        Fill(form, {"10", "2,5", "0", "10", "0,53"});
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(form.ResultText().startsWith(QStringLiteral("Vous avez besoin de 19 lés")));
        QCOMPARE(messages_.boxes.size(), 1);
    }

    void aPastedNonNumberIsReportedAndKeepsTheResult()
    {
        wallpaper_rolls::TForm1 form;
        form.show();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        const QString previous = form.ResultText();
        korvane::SetRoundMode(korvane::TRoundingMode::rmDown);
        // Pasting reports the text at once (the field's change handler converts it), and the
        // calculation reports it again.
        form.EditLongR->selectAll();
        form.EditLongR->insert(QStringLiteral("1O"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(messages_.Texts(), QStringList(2, QStringLiteral("\"1O\" n'est pas une valeur correcte.")));
        QCOMPARE(messages_.boxes[1].title, kTitle);
        QCOMPARE(form.ResultText(), previous);
        QCOMPARE(korvane::GetRoundMode(), korvane::TRoundingMode::rmDown);
    }

    void everyFieldFollowsTheDecimalFieldRules()
    {
        wallpaper_rolls::TForm1 form;
        form.show();
        for (TEdit* field : {form.EditLongMur, form.EditHautMur, form._EditRaccords, form.EditLongR, form.EditLargR}) {
            Focus(form, field);
            form.LblResult->SetCaption(QString());
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("1.2a34"));  // "." types ",", letters and a third decimal refused
            QCOMPARE(field->text(), QStringLiteral("1,23"));
            QCOMPARE(field->Tag(), 1);
            QCOMPARE(form.ResultText(), kResetText);
        }
    }

    void theRollWidthStartsWithItsDecimalMarkFlag()
    {
        wallpaper_rolls::TForm1 form;
        form.show();
        Focus(form, form.EditLargR);
        // Deleting the comma of 0,53 leaves the whole part, not 053.
        form.EditLargR->setCursorPosition(2);
        QTest::keyClick(form.EditLargR, Qt::Key_Backspace);
        QCOMPARE(form.EditLargR->text(), QStringLiteral("0"));
        QVERIFY(!form.EditLargR->Ctl3D());
        // The same on a field created without the flag joins the digits.
        Focus(form, form.EditHautMur);
        form.EditHautMur->setCursorPosition(2);
        QTest::keyClick(form.EditHautMur, Qt::Key_Backspace);
        QCOMPARE(form.EditHautMur->text(), QStringLiteral("25"));
    }

    void leavingAFieldRepairsItButTheAllowanceKeepsZero()
    {
        wallpaper_rolls::TForm1 form;
        form.show();
        Focus(form, form._EditRaccords);
        form._EditRaccords->selectAll();
        QTest::keyClicks(form._EditRaccords, QStringLiteral("0"));
        Focus(form, form.EditHautMur);
        QCOMPARE(form._EditRaccords->text(), QStringLiteral("0"));

        // An emptied height becomes 1 when the calculate button takes the focus, before the
        // calculation reads it: strips of 1,06 m, 9 to a roll.
        form.EditHautMur->selectAll();
        QTest::keyClick(form.EditHautMur, Qt::Key_Backspace);
        QCOMPARE(form.EditHautMur->text(), QString());
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.EditHautMur->text(), QStringLiteral("1"));
        QCOMPARE(form.ResultText(), QStringLiteral("Vous avez besoin de 19 lés (bandes).\rVous pouvez faire 9 lés "
                                                   "(bandes) par rouleau.\rIl vous faudra donc 3 rouleaux de papier peint."));
        QVERIFY(messages_.boxes.isEmpty());
    }
};

QTEST_MAIN(WallpaperWindowTest)
#include "wallpaper_window_test.moc"
