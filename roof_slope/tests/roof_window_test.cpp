// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The roof slope converter window driven as a user would.
#include <QTest>

#include "calcframe/application.h"
#include "common/core/fpenv.h"
#include "roof_slope/Unit1.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/window_helpers.h"

using calcframe::Application;
using namespace korvane_test;

namespace {

const QString kStartText =
    QStringLiteral("Donnez la pente du toit dans la mesure que vous connaissez puis appuyez sur \"Convertir\". ");
const QString kResetText = QStringLiteral("Remplissez les champs puis appuyez de nouveau sur \"Calculer\".");

}  // namespace

class RoofWindowTest : public QObject {
    Q_OBJECT

    MessageBoxRecorder messages_;

    static void Select(QRadioButton* radio)
    {
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(radio->isChecked());
    }

    static QList<QWidget*> DegreeWidgets(roof_slope::TForm1& form) { return {form._EditDeg, form.Label6, form.Label4}; }
    static QList<QWidget*> PercentWidgets(roof_slope::TForm1& form) { return {form._EditPourc, form.Label8, form.Label1}; }

    static void VerifyEnabled(const QList<QWidget*>& widgets, bool enabled)
    {
        for (QWidget* w : widgets)
            QVERIFY2(w->isEnabled() == enabled, qPrintable(w->objectName()));
    }

private slots:
    void initTestCase() { StartApplication(); }
    void init() { StartTest(messages_); }

    // What every window shares (title, heading, size, tab order, captions within the panel) is in
    // the six-window table (tests/calculator_windows_test.cpp); here, this window's own rows.
    void startsAsDesigned()
    {
        roof_slope::TForm1 form;
        QCOMPARE(form.DegBtn->text(), QStringLiteral("Pente en degrés (< 90 °)"));
        QCOMPARE(form.PourcBtn->text(), QStringLiteral("Pente en pourcents"));
        QCOMPARE(form.Label4->Caption(), QStringLiteral("Pente du toit en degrés :"));
        QCOMPARE(form.Label1->Caption(), QStringLiteral("Pente du toit en poucentage :"));
        QCOMPARE(form.Label6->Caption(), QStringLiteral("°"));
        QCOMPARE(form.Label8->Caption(), QStringLiteral("%"));
        QCOMPARE(form._EditDeg->text(), QStringLiteral("30"));
        QCOMPARE(form._EditPourc->text(), QStringLiteral("57,74"));
        QVERIFY(form.DegBtn->isChecked() && !form.PourcBtn->isChecked());
        VerifyEnabled(DegreeWidgets(form), true);
        VerifyEnabled(PercentWidgets(form), false);
    }

    void everyCaptionFitsItsPlace()
    {
        roof_slope::TForm1 form;
        const QRect inputs(0, 0, 297, form.ShapeResult->y());
        for (QWidget* w : form.Panel1->findChildren<QWidget*>()) {
            if (w == form.ShapeResult || w == form.LblResult || qobject_cast<QPushButton*>(w))
                continue;
            QVERIFY2(inputs.contains(w->geometry()), qPrintable(w->objectName()));
        }
        QVERIFY(form.Label4->geometry().right() < form._EditDeg->x());
        QVERIFY(form.Label1->geometry().right() < form._EditPourc->x());
        QVERIFY(form._EditDeg->geometry().right() < form.Label6->x());
        QVERIFY(form._EditPourc->geometry().right() < form.Label8->x());
        // The longest sentence stays inside the result panel.
        form.SetResultText(QStringLiteral("Votre toit a une pente de 572957,79 pourcents, soit 89,99 degrés."));
        QVERIFY(form.LblResult->geometry().bottom() < form.ShapeResult->geometry().bottom());
    }

    void theModeSwitchEnablesOneSide()
    {
        roof_slope::TForm1 form;
        QVERIFY(ShowActive(form));
        Select(form.PourcBtn);
        VerifyEnabled(DegreeWidgets(form), false);
        VerifyEnabled(PercentWidgets(form), true);
        Select(form.DegBtn);
        VerifyEnabled(DegreeWidgets(form), true);
        VerifyEnabled(PercentWidgets(form), false);
        // Choosing with the arrow keys switches the same way.
        form.DegBtn->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.DegBtn, Qt::Key_Down);
        QVERIFY(form.PourcBtn->isChecked());
        VerifyEnabled(DegreeWidgets(form), false);
        VerifyEnabled(PercentWidgets(form), true);
        // No text changes: the fields keep theirs and the result panel its start text.
        QCOMPARE(form._EditDeg->text(), QStringLiteral("30"));
        QCOMPARE(form._EditPourc->text(), QStringLiteral("57,74"));
        QCOMPARE(form.ResultText(), kStartText);
        QVERIFY(messages_.boxes.isEmpty());
    }

    void convertsAndConvertsBack()
    {
        roof_slope::TForm1 form;
        QVERIFY(ShowActive(form));
        Type(form._EditDeg, QStringLiteral("89,99"));
        QCOMPARE(form.ResultText(), kResetText);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form._EditPourc->text(), QStringLiteral("572957,79"));
        QCOMPARE(form._EditPourc->cursorPosition(), 0);  // shown from its first digits
        // The sentence, not the reset text that writing the percent field put there first.
        QCOMPARE(form.ResultText(), QStringLiteral("Votre toit a une pente de 89,99 degrés, soit 572957,79 pourcents."));

        Select(form.PourcBtn);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form._EditDeg->text(), QStringLiteral("89,99"));
        QCOMPARE(form.ResultText(), QStringLiteral("Votre toit a une pente de 572957,79 pourcents, soit 89,99 degrés."));

        Type(form._EditPourc, QStringLiteral("30"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form._EditDeg->text(), QStringLiteral("16,7"));
        QCOMPARE(form._EditDeg->Tag(), 16);  // the written text went through the field's change handling
        QCOMPARE(form.ResultText(), QStringLiteral("Votre toit a une pente de 30,00 pourcents, soit 16,70 degrés."));
        QVERIFY(messages_.boxes.isEmpty());
    }

    void aWrittenFieldIgnoresTheCommaTypedThereBefore()
    {
        // 30,5 typed in the percent field leaves its decimal-mark flag set; the whole value 100
        // written there later is no deleted comma, and must not turn back into 30.
        roof_slope::TForm1 form;
        QVERIFY(ShowActive(form));
        Select(form.PourcBtn);
        Type(form._EditPourc, QStringLiteral("30,5"));
        Select(form.DegBtn);
        Type(form._EditDeg, QStringLiteral("45"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form._EditPourc->text(), QStringLiteral("100"));
        QCOMPARE(form.ResultText(), QStringLiteral("Votre toit a une pente de 45,00 degrés, soit 100,00 pourcents."));
    }

    void theDegreesFieldRefusesNinetyAndMore_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("9, then 0 after it") << "9" << 1 << "0" << "9";
        QTest::newRow("9, then a comma after it") << "9" << 1 << "," << "9,";
        QTest::newRow("9, then 1 before it") << "9" << 0 << "1" << "19";
        QTest::newRow("9, then 9 before it") << "9" << 0 << "9" << "9";
        QTest::newRow("empty, then 89,99") << "" << 0 << "89,99" << "89,99";
        QTest::newRow("empty, then 90 or 95") << "" << 0 << "9095" << "9";
        QTest::newRow("89,9, then 9 and more") << "89,9" << 4 << "99" << "89,99";
    }
    void theDegreesFieldRefusesNinetyAndMore()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        roof_slope::TForm1 form;
        QVERIFY(ShowActive(form));
        form._EditDeg->setFocus(Qt::TabFocusReason);
        form._EditDeg->setText(text);
        form._EditDeg->setCursorPosition(caret);
        QTest::keyClicks(form._EditDeg, keys);
        QCOMPARE(form._EditDeg->text(), expected);
        QVERIFY(messages_.boxes.isEmpty());
    }

    void theZeroSlopeStaysOnExit()
    {
        roof_slope::TForm1 form;
        QVERIFY(ShowActive(form));
        Type(form._EditDeg, QStringLiteral("0"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);  // leaves the field first
        QCOMPARE(form._EditDeg->text(), QStringLiteral("0"));
        QCOMPARE(form._EditPourc->text(), QStringLiteral("0"));
        QCOMPARE(form.ResultText(), QStringLiteral("Votre toit a une pente de 0,00 degrés, soit 0,00 pourcents."));
    }

    void aPastedNonNumberInTheDisabledFieldBlocksTheConversion()
    {
        roof_slope::TForm1 form;
        QVERIFY(ShowActive(form));
        form._EditPourc->selectAll();
        form._EditPourc->insert(QStringLiteral("12a"));  // the change handler reports it at once
        QCOMPARE(messages_.boxes.size(), 1);
        Type(form._EditDeg, QStringLiteral("45"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(messages_.boxes.size(), 2);
        const auto& box = messages_.boxes.last();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Convertisseur de pentes"));
        QCOMPARE(box.text, QStringLiteral("\"12a\" n'est pas une valeur correcte."));
        // Nothing written.
        QCOMPARE(form._EditDeg->text(), QStringLiteral("45"));
        QCOMPARE(form._EditPourc->text(), QStringLiteral("12a"));
        QCOMPARE(form.ResultText(), kResetText);
    }

    void ninetyDegreesIsReportedAndTheWindowGoesOn()
    {
        roof_slope::TForm1 form;
        QVERIFY(ShowActive(form));
        // Typing cannot reach 90: it is pasted.
        form._EditDeg->selectAll();
        form._EditDeg->insert(QStringLiteral("90"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(messages_.Texts(), QStringList{QStringLiteral("Opération en virgule flottante incorrecte.")});
        // Nothing written.
        QCOMPARE(form._EditPourc->text(), QStringLiteral("57,74"));
        QCOMPARE(form.ResultText(), kResetText);

        Type(form._EditDeg, QStringLiteral("60"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form._EditPourc->text(), QStringLiteral("173,21"));
        QCOMPARE(messages_.boxes.size(), 1);
        QCOMPARE(korvane::GetRoundMode(), korvane::TRoundingMode::rmNearest);
    }
};

QTEST_MAIN(RoofWindowTest)
#include "roof_window_test.moc"
