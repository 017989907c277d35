// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The concrete calculator window driven as a user would.
#include <QTest>

#include "calcframe/application.h"
#include "common/core/fpenv.h"
#include "concrete_mix/Unit1.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/window_helpers.h"

using calcframe::Application;
using namespace korvane_test;

class ConcreteWindowTest : public QObject {
    Q_OBJECT

    MessageBoxRecorder messages_;

    // Sets the volume and chooses the use, without calculating.
    static void Enter(concrete_mix::TForm1& form, const QString& volume, QRadioButton* use)
    {
        form.EditVol->setText(volume);
        QTest::mouseClick(use, Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(use->isChecked());
    }

    static void Calculate(concrete_mix::TForm1& form, const QString& volume, QRadioButton* use)
    {
        Enter(form, volume, use);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    }

private slots:
    void initTestCase() { StartApplication(); }
    void init() { StartTest(messages_); }

    // What every window shares (title, heading, size, tab order, captions within the panel) is in
    // the six-window table (tests/calculator_windows_test.cpp); here, this window's own rows.
    void startsAsDesigned()
    {
        concrete_mix::TForm1 form;
        QCOMPARE(form.EditVol->text(), QStringLiteral("1"));
        QCOMPARE(form.EditVol->size(), QSize(33, 13));
        QVERIFY(form.Beton1->isChecked() && !form.Beton2->isChecked() && !form.Mortier1->isChecked());
    }

    void everyCaptionFitsItsBox()
    {
        concrete_mix::TForm1 form;
        // Labels on one line stay inside their row box, left of the field.
        QVERIFY(form.Label1->geometry().right() < form.EditVol->x());
        QVERIFY(form.Label6->geometry().right() < 297);
        QCOMPARE(form.Label4->height(), 26);  // two lines
        QVERIFY(QFontMetrics(form.LblTitre->font()).horizontalAdvance(QStringLiteral("pour faire du béton ou du mortier")) <= 250);
    }

    void showsTheQuantities_data()
    {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("text");
        QTest::newRow("1,2 foundations") << "1,2" << "Beton1"
            << "Vous avez besoin de :\r * 360,00 Kg de ciment, soit\r      15 sacs de 25 Kg ou 11 sacs de 35 Kg\r"
               " * 0,63 m3 de sable, soit 864,01 Kg\r * 0,88 m3 de graviers, soit 1398,01 Kg";
        QTest::newRow("0,75 all-purpose") << "0,75" << "Beton2"
            << "Vous aurez besoin de :\r * 262,50 Kg de ciment, soit\r      11 sacs de 25 Kg ou 8 sacs de 35 Kg\r"
               " * 0,37 m3 de sable, soit 510,00 Kg\r * 0,56 m3 de graviers, soit 881,25 Kg";
        QTest::newRow("0,5 mortar") << "0,5" << "Mortier1"
            << "Vous aurez besoin de :\r * 200,00 Kg de ciment, soit\r      8 sacs de 25 Kg ou 6 sacs de 35 Kg\r"
               " * 0,25 m3 de sable, soit 340,00 Kg";
    }
    void showsTheQuantities()
    {
        QFETCH(QString, volume);
        QFETCH(QString, use);
        QFETCH(QString, text);
        concrete_mix::TForm1 form;
        form.show();
        Enter(form, volume, form.Panel1->findChild<QRadioButton*>(use));
        VerifyTwoClicks(form, messages_, text);
        if (QTest::currentTestFailed())
            return;
        // The whole result fits the result panel.
        QVERIFY(form.LblResult->geometry().bottom() < form.ShapeResult->geometry().bottom());
    }

    void anotherUseKeepsTheResultUntilTheNextClick()
    {
        concrete_mix::TForm1 form;
        form.show();
        Calculate(form, QStringLiteral("1"), form.Beton1);
        const QString first = form.ResultText();
        QTest::mouseClick(form.Mortier1, Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(form.Mortier1->isChecked() && !form.Beton1->isChecked());
        QCOMPARE(form.ResultText(), first);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(form.ResultText().startsWith(QStringLiteral("Vous aurez besoin de :\r * 400,00 Kg")));
    }

    void theVolumeFieldFollowsTheDecimalFieldRules()
    {
        concrete_mix::TForm1 form;
        QVERIFY(ShowActive(form));
        QCOMPARE(form.EditVol->Tag(), 0);
        Type(form.EditVol, QStringLiteral("1.2a3"));  // "." types ",", letters refused
        QCOMPARE(form.EditVol->text(), QStringLiteral("1,23"));
        QCOMPARE(form.EditVol->Tag(), 1);
        QCOMPARE(form.ResultText(), QStringLiteral("Remplissez les champs puis appuyez de nouveau sur \"Calculer\"."));
        QTest::keyClick(form.EditVol, Qt::Key_Backspace);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(form.ResultText().contains(QStringLiteral("864,01 Kg")));

        // A lone comma left for the calculate button is repaired to 1 before the calculation.
        Type(form.EditVol, QStringLiteral("5\b,"));
        QCOMPARE(form.EditVol->text(), QStringLiteral(","));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.EditVol->text(), QStringLiteral("1"));
        QVERIFY(form.ResultText().startsWith(QStringLiteral("Vous avez besoin de :\r * 300,00 Kg")));
        QVERIFY(messages_.boxes.isEmpty());
    }

    void aPastedNonNumberIsReportedAndKeepsTheResult()
    {
        concrete_mix::TForm1 form;
        form.show();
        Calculate(form, QStringLiteral("1"), form.Beton1);
        const QString previous = form.ResultText();
        // Pasting reports the text at once (the field's change handler converts it), and the
        // calculation reports it again.
        form.EditVol->selectAll();
        form.EditVol->insert(QStringLiteral("12a"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(messages_.boxes.size(), 2);
        for (const auto& box : messages_.boxes) {
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.title, QStringLiteral("Calculatrice Béton - Mortier"));
            QCOMPARE(box.text, QStringLiteral("\"12a\" n'est pas une valeur correcte."));
        }
        QCOMPARE(form.ResultText(), previous);
        QCOMPARE(korvane::GetRoundMode(), korvane::TRoundingMode::rmNearest);
    }
};

QTEST_MAIN(ConcreteWindowTest)
#include "concrete_window_test.moc"
