// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tile calculator window driven as a user would.
#include <QTest>

#include "calcframe/application.h"
#include "common/core/fpenv.h"
#include "floor_tiles/Unit1.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/window_helpers.h"

using calcframe::Application;
using namespace korvane_test;

namespace {

const QString kResetText = QStringLiteral("Remplissez les champs puis appuyez de nouveau sur \"Calculer\".");

}  // namespace

class TilesWindowTest : public QObject {
    Q_OBJECT

    MessageBoxRecorder messages_;

    static void Fill(floor_tiles::TForm1& form, const QString& surface, const QString& length, const QString& width,
                     const QString& perPack)
    {
        form.EditSurf->setText(surface);
        form.EditLongDalle->setText(length);
        form.EditLargDalle->setText(width);
        form.EditDallesPaquet->setText(perPack);
    }

private slots:
    void initTestCase() { StartApplication(); }
    void init() { StartTest(messages_); }

    // What every window shares (title, heading, size, tab order, captions within the panel) is in
    // the six-window table (tests/calculator_windows_test.cpp); here, this window's own rows.
    void startsAsDesigned()
    {
        floor_tiles::TForm1 form;
        QCOMPARE(form.Image1->geometry(), QRect(8, 32, 85, 101));
        QCOMPARE(form.Image2->geometry(), QRect(14, 162, 65, 110));

        const QList<QPair<calcframe::TLabel*, QString>> captions{
            {form.Label1, "Surface à couvrir :"},    {form.Label6, "m ²"},
            {form.Label4, "Longueur d'un carreau"},  {form.Label8, "m"},
            {form.Label3, "Largeur d'un carreau :"}, {form.Label9, "m"},
            {form.Label2, "Nombre de carreaux par paquet :"}};
        for (const auto& [label, caption] : captions)
            QCOMPARE(label->Caption(), caption);
        const QList<QPair<calcframe::TEdit*, QString>> texts{
            {form.EditSurf, "10"}, {form.EditLongDalle, "0,5"}, {form.EditLargDalle, "0,25"}, {form.EditDallesPaquet, "10"}};
        for (const auto& [field, text] : texts) {
            QCOMPARE(field->text(), text);
            QCOMPARE(field->Tag(), 0);  // no change handler ran at creation
        }

        // Only the pack row is shaded, its field with it.
        const QColor shaded(216, 228, 248);
        QCOMPARE(form.Shape4->BrushColor(), shaded);
        QCOMPARE(form.EditDallesPaquet->palette().color(QPalette::Base), shaded);
        QCOMPARE(form.ShapeResult->BrushColor(), shaded);
        for (calcframe::TShape* box : {form.Shape1, form.Shape2, form.Shape3})
            QCOMPARE(box->BrushColor(), QColor(Qt::white));
        for (calcframe::TEdit* field : {form.EditSurf, form.EditLongDalle, form.EditLargDalle})
            QCOMPARE(field->palette().color(QPalette::Base), QColor(Qt::white));
    }

    void controlsSitWhereDrawn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("bounds");
        const QList<QPair<const char*, QRect>> layout{
            {"Bevel1", {18, 2, 259, 30}},          {"Shape1", {22, 6, 251, 22}},
            {"EditSurf", {216, 10, 33, 13}},       {"Shape5", {215, 23, 37, 1}},
            {"Bevel2", {18, 40, 259, 94}},         {"Shape2", {22, 45, 251, 22}},
            {"EditLongDalle", {216, 49, 33, 13}},  {"Shape6", {215, 62, 37, 1}},
            {"Shape3", {22, 71, 251, 22}},         {"EditLargDalle", {216, 75, 33, 13}},
            {"Shape7", {215, 88, 37, 1}},          {"Shape4", {22, 103, 251, 26}},
            {"EditDallesPaquet", {216, 107, 25, 13}}, {"Shape8", {215, 120, 26, 1}},
            {"ShapeResult", {0, 150, 297, 51}},    {"Button1", {23, 213, 72, 26}},
            {"BtnPrint", {111, 213, 72, 26}},      {"BtnQuit", {199, 213, 72, 26}},
            // Labels take the size of their text in the window face.
            {"Label1", {30, 10, 87, 13}},          {"Label6", {255, 10, 14, 13}},
            {"Label4", {30, 49, 107, 13}},         {"Label8", {255, 49, 8, 13}},
            {"Label3", {30, 75, 104, 13}},         {"Label9", {255, 75, 8, 13}},
            {"Label2", {30, 107, 156, 13}},
        };
        for (const auto& [name, bounds] : layout)
            QTest::newRow(name) << QString::fromLatin1(name) << bounds;
    }
    void controlsSitWhereDrawn()
    {
        QFETCH(QString, name);
        QFETCH(QRect, bounds);
        floor_tiles::TForm1 form;
        auto* w = form.Panel1->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        QVERIFY(w);
        QCOMPARE(w->geometry(), bounds);
    }

    void showsTheCountsAtEveryClick_data()
    {
        QTest::addColumn<QStringList>("fields");  // surface, length, width, tiles per pack
        QTest::addColumn<QString>("text");
        QTest::newRow("defaults") << QStringList{"10", "0,5", "0,25", "10"}
                                  << "Vous avez besoin de 80 dalles.\rIl vous faudra donc 8 paquets de dalles.";
        QTest::newRow("1,8 m2 of 0,6 x 0,3") << QStringList{"1,8", "0,6", "0,3", "10"}
                                             << "Vous avez besoin de 11 dalles.\rIl vous faudra donc 2 paquets de dalles.";
        QTest::newRow("2,7 m2 of 0,3 x 0,3") << QStringList{"2,7", "0,3", "0,3", "10"}
                                             << "Vous avez besoin de 31 dalles.\rIl vous faudra donc 4 paquets de dalles.";
        QTest::newRow("one tile") << QStringList{"0,12", "0,5", "0,25", "10"}
                                  << "Vous avez besoin d'une dalle.\rIl vous faudra donc un paquet de dalles.";
        QTest::newRow("no surface") << QStringList{"0,0", "0,5", "0,25", "10"}
                                    << "Vous n'avez besoin d'aucune dalle.\rIl ne vous faudra donc aucun paquet de dalles.";
        QTest::newRow("largest counts") << QStringList{"999,99", "0,01", "0,01", "1"}
                                        << "Vous avez besoin de 9999900 dalles.\rIl vous faudra donc 9999900 paquets de dalles.";
    }
    void showsTheCountsAtEveryClick()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, text);
        floor_tiles::TForm1 form;
        form.show();
        Fill(form, fields[0], fields[1], fields[2], fields[3]);
        VerifyTwoClicks(form, messages_, text);
        if (QTest::currentTestFailed())
            return;
        // Two lines, inside the result panel.
        QCOMPARE(form.LblResult->height(), 26);
        QVERIFY(form.LblResult->geometry().bottom() < form.ShapeResult->geometry().bottom());
    }

    void theResetTextsFitTheResultPanel()
    {
        floor_tiles::TForm1 form;
        QVERIFY(form.LblResult->geometry().bottom() < form.ShapeResult->geometry().bottom());
        form.EditSurf->setText(QStringLiteral("12"));
        QCOMPARE(form.ResultText(), kResetText);
        QVERIFY(form.LblResult->geometry().bottom() < form.ShapeResult->geometry().bottom());
    }

    void divisionErrorsAreReportedAndKeepTheResult_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero width") << QStringList{"10", "0,5", "0,0", "10"}
                                    << "Division par zéro en virgule flottante.";
        QTest::newRow("zero length") << QStringList{"10", "0,00", "0,25", "10"}
                                     << "Division par zéro en virgule flottante.";
        QTest::newRow("zero per pack") << QStringList{"10", "0,5", "0,25", "00"}
                                       << "Division par zéro en virgule flottante.";
        QTest::newRow("zero surface and side") << QStringList{"0,0", "0,0", "0,25", "10"}
                                               << "Opération en virgule flottante incorrecte.";
        QTest::newRow("no tile, zero per pack") << QStringList{"0,0", "0,5", "0,25", "000"}
                                                << "Opération en virgule flottante incorrecte.";
    }
    void divisionErrorsAreReportedAndKeepTheResult()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        floor_tiles::TForm1 form;
        form.show();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        const QString defaults = form.ResultText();
        QVERIFY(defaults.startsWith(QStringLiteral("Vous avez besoin de 80 dalles.")));

        Fill(form, fields[0], fields[1], fields[2], fields[3]);
        QCOMPARE(form.ResultText(), kResetText);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        VerifyFaultReported(form, messages_, QStringLiteral("Calculatrice Carrelage"), message, kResetText);
        if (QTest::currentTestFailed())
            return;

        // The window goes on: the defaults again give their answer.
        Fill(form, QStringLiteral("10"), QStringLiteral("0,5"), QStringLiteral("0,25"), QStringLiteral("10"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.ResultText(), defaults);
        QCOMPARE(messages_.boxes.size(), 1);
    }

    void pastedNonNumbersAreReportedWidthFirst()
    {
        floor_tiles::TForm1 form;
        form.show();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        const QString previous = form.ResultText();
        // Pasting reports each text at once (the change handler converts it) and leaves the
        // result on display; the calculation then reports the first field it reads.
        for (calcframe::TEdit* field : {form.EditLongDalle, form.EditLargDalle}) {
            field->selectAll();
            field->insert(field == form.EditLongDalle ? QStringLiteral("0,5x") : QStringLiteral("0,25y"));
        }
        QCOMPARE(form.ResultText(), previous);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(messages_.Texts(), QStringList({"\"0,5x\" n'est pas une valeur correcte.",
                                                "\"0,25y\" n'est pas une valeur correcte.",
                                                "\"0,25y\" n'est pas une valeur correcte."}));
        for (const auto& box : messages_.boxes)
            QCOMPARE(box.title, QStringLiteral("Calculatrice Carrelage"));
        QCOMPARE(form.ResultText(), previous);
    }

    void eachFieldFollowsItsFamilyRules()
    {
        floor_tiles::TForm1 form;
        QVERIFY(ShowActive(form));
        // The three decimal fields: "." types a comma, at most two decimals, the whole part kept.
        for (calcframe::TEdit* field : {form.EditSurf, form.EditLongDalle, form.EditLargDalle}) {
            form.SetResultText(QStringLiteral("-"));
            Type(field, QStringLiteral("1.234"));
            QCOMPARE(field->text(), QStringLiteral("1,23"));
            QCOMPARE(field->Tag(), 1);
            QCOMPARE(form.ResultText(), kResetText);
        }
        // The pack size: three digits, no decimal mark, the long reset text.
        form.SetResultText(QStringLiteral("-"));
        Type(form.EditDallesPaquet, QStringLiteral("1,2.34"));
        QCOMPARE(form.EditDallesPaquet->text(), QStringLiteral("123"));
        QCOMPARE(form.ResultText(), kResetText);

        // Left empty or at a lone 0 for the calculate button, a field is 1 by the time the
        // counts are formed: 1,23 m2 of 1,23 x 1 tiles, 1 to a pack.
        form.EditDallesPaquet->selectAll();
        QTest::keyClick(form.EditDallesPaquet, Qt::Key_Backspace);
        form.EditLargDalle->setFocus(Qt::TabFocusReason);
        QCOMPARE(form.EditDallesPaquet->text(), QStringLiteral("1"));
        form.EditLargDalle->selectAll();
        QTest::keyClicks(form.EditLargDalle, QStringLiteral("0"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.EditLargDalle->text(), QStringLiteral("1"));
        QCOMPARE(form.ResultText(), QStringLiteral("Vous avez besoin d'une dalle.\rIl vous faudra donc un paquet de dalles."));
        QVERIFY(messages_.boxes.isEmpty());
    }
};

QTEST_MAIN(TilesWindowTest)
#include "tiles_window_test.moc"
