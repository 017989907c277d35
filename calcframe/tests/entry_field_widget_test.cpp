// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The numeric entry fields on real line edits, driven key by key.
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QTest>

#include "calcframe/Unit1_Inter_1b.h"
#include "calcframe/core/convertisseurs_utils.h"
#include "calcframe/core/entry_fields.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/window_helpers.h"

using namespace calcframe;

namespace {

const QString kReset = QString::fromUtf8(korvane::kResetText);
const QString kShortReset = QString::fromUtf8(korvane::kShortResetText);

// A window with one field of every kind the calculators have.
class FieldsForm : public TForm1 {
public:
    FieldsForm()
        : TForm1(korvane_test::TestFrame(QStringLiteral("Champs"), QStringLiteral("Champs\rd'essai")))
    {
        const auto add = [this](const char* name, int top, const char* text, const TFieldRules& rules) {
            return AddField(QString::fromUtf8(name), QStringLiteral("S") + QString::fromUtf8(name), QPoint(230, top),
                            QRect(230, top + 13, rules.integer ? 25 : 33, 1), QString::fromUtf8(text), rules);
        };
        EditVol = add("EditVol", 6, "1", {});
        _EditDeg = add("_EditDeg", 26, "30", {.limit90 = true});
        EditHautMur = add("EditHautMur", 46, "2,5", {});
        EditLargR = add("EditLargR", 66, "0,53", {.decimalMarkAtStart = true});
        _EditSurfMoins = add("_EditSurfMoins", 86, "2,5", {});
        EditCouches = add("EditCouches", 106, "1", {.integer = true, .resetText = korvane::kShortResetText});
        FinishCreate({EditVol, _EditDeg, EditHautMur, EditLargR, _EditSurfMoins, EditCouches});
    }

    void Button1Click() override { volumeAtCalculation = EditVol->text(); }

    TEdit *EditVol, *_EditDeg, *EditHautMur, *EditLargR, *_EditSurfMoins, *EditCouches;
    QString volumeAtCalculation;
};

// Types a key script into a field: plain characters are typed; "\b" is Backspace, "\x7f"
// Delete, "^" Home, "$" End, "<" Left, "V" Ctrl+V, "~" selects the whole text.
void Type(TEdit* field, const QString& keys)
{
    for (const QChar c : keys) {
        switch (c.unicode()) {
        case '\b': QTest::keyClick(field, Qt::Key_Backspace); break;
        case 0x7f: QTest::keyClick(field, Qt::Key_Delete); break;
        case '^': QTest::keyClick(field, Qt::Key_Home); break;
        case '$': QTest::keyClick(field, Qt::Key_End); break;
        case '<': QTest::keyClick(field, Qt::Key_Left); break;
        case 'V': QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier); break;
        case '~': field->selectAll(); break;
        default: QTest::keyClick(field, c.toLatin1()); break;
        }
    }
}

}  // namespace

class EntryFieldWidgetTest : public QObject {
    Q_OBJECT

    korvane_test::MessageBoxRecorder messages_;

private slots:
    void initTestCase() { korvane_test::StartApplication(); }
    void init() { korvane_test::StartTest(messages_); }

    void keySequences_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("tag");
        QTest::newRow("three digits, a fourth refused") << "EditVol" << "~1234" << "123" << false << 123;
        QTest::newRow("123,45 and no third decimal") << "EditVol" << "~123,456" << "123,45" << true << 123;
        QTest::newRow("a point types a comma") << "EditVol" << "~1.5" << "1,5" << true << 1;
        QTest::newRow("second comma refused") << "EditVol" << "~12,5," << "12,5" << true << 12;
        QTest::newRow("second point refused") << "EditVol" << "~12,5." << "12,5" << true << 12;
        QTest::newRow("comma in front of the digits") << "EditVol" << "~123^," << ",123" << true << 0;
        QTest::newRow("letters and Ctrl+V refused") << "EditVol" << "~1a-+ V2" << "12" << false << 12;
        QTest::newRow("Backspace over a typed comma") << "EditVol" << "~12,5<\b" << "12" << false << 12;
        QTest::newRow("Delete edits without the filter") << "EditVol" << "~12,5^\x7f" << "2,5" << true << 2;
        QTest::newRow("a stored comma removed") << "EditHautMur" << "$<\b" << "25" << false << 25;
        QTest::newRow("flag set at creation") << "EditLargR" << "$<<\b" << "0" << false << 0;
        QTest::newRow("refused mark still sets the flag") << "EditHautMur" << "$.<\b" << "0" << false << 0;
        QTest::newRow("90 refused") << "_EditDeg" << "~90" << "9" << false << 9;
        QTest::newRow("9 then a comma") << "_EditDeg" << "~9," << "9," << true << 9;
        QTest::newRow("19 accepted") << "_EditDeg" << "~9^1" << "19" << false << 19;
        QTest::newRow("99 refused") << "_EditDeg" << "~9^9" << "9" << false << 9;
        QTest::newRow("89,99") << "_EditDeg" << "~89,99" << "89,99" << true << 89;
        QTest::newRow("integer: 999 and no more") << "EditCouches" << "~9999" << "999" << false << 0;
        QTest::newRow("integer: no decimal mark") << "EditCouches" << "~1,.2" << "12" << false << 0;
    }
    void keySequences()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(bool, flag);
        QFETCH(int, tag);
        FieldsForm form;
        form.show();
        TEdit* edit = form.Panel1->findChild<TEdit*>(field);
        QVERIFY(edit);
        QCOMPARE(edit->Tag(), 0);  // no change handler ran at creation
        form.SetResultText(QStringLiteral("résultat"));
        Type(edit, keys);
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->Ctl3D(), flag);
        if (field != QLatin1String("EditCouches"))
            QCOMPARE(edit->Tag(), tag);
        QCOMPARE(form.ResultText(), field == QLatin1String("EditCouches") ? kShortReset : kReset);
        QVERIFY(messages_.boxes.isEmpty());
        if (text == QLatin1String("12") && keys.contains('\b'))
            QCOMPARE(edit->cursorPosition(), 2);  // the caret goes to the end
    }

    void leavingTheFieldRepairsIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("left");
        QTest::newRow("empty") << "EditVol" << "~\b" << "1";
        QTest::newRow("lone comma") << "EditVol" << "~," << "1";
        QTest::newRow("comma then 5") << "EditVol" << "~,5" << "0,5";
        QTest::newRow("comma before 123") << "EditVol" << "~123^," << "0,123";
        QTest::newRow("zero") << "EditVol" << "~0" << "1";
        QTest::newRow("zero where 0 means something") << "_EditSurfMoins" << "~0" << "0";
        QTest::newRow("00 stays") << "EditVol" << "~00" << "00";
        QTest::newRow("0,0 stays") << "EditVol" << "~0,0" << "0,0";
        QTest::newRow("5, stays") << "EditVol" << "~5," << "5,";
        QTest::newRow("integer empty") << "EditCouches" << "~\b" << "1";
        QTest::newRow("integer zero") << "EditCouches" << "~0" << "1";
    }
    void leavingTheFieldRepairsIt()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, left);
        FieldsForm form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        TEdit* edit = form.Panel1->findChild<TEdit*>(field);
        edit->setFocus(Qt::TabFocusReason);
        Type(edit, keys);
        form.SetResultText(QStringLiteral("résultat"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        QCOMPARE(edit->text(), left);
        if (edit->text() != keys.mid(1))
            QCOMPARE(form.ResultText(), field == QLatin1String("EditCouches") ? kShortReset : kReset);
        if (field != QLatin1String("EditCouches"))
            QCOMPARE(edit->Tag(), int(korvane::TextToFloat(left.toStdString())));
    }

    void theExitRuleRunsOnlyWhenTheFocusMovesWithinTheWindow()
    {
        FieldsForm form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.EditVol->setFocus(Qt::TabFocusReason);
        Type(form.EditVol, QStringLiteral("~\b"));

        // Another window taking the focus, or the field's context menu: the field stays empty.
        for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            QFocusEvent out(QEvent::FocusOut, reason);
            QApplication::sendEvent(form.EditVol, &out);
            QCOMPARE(form.EditVol->text(), QString());
        }
        // A link picture takes no focus.
        QTest::mouseClick(form.Image1, Qt::LeftButton);
        QCOMPARE(form.EditVol->text(), QString());
        QVERIFY(form.EditVol->hasFocus());

        // Clicking the calculate button repairs the field before the calculation reads it.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.volumeAtCalculation, QStringLiteral("1"));
        QCOMPARE(form.EditVol->text(), QStringLiteral("1"));
    }

    void aPastedNonNumberIsReported()
    {
        FieldsForm form;
        form.show();
        Type(form.EditVol, QStringLiteral("~8"));
        form.SetResultText(QStringLiteral("résultat"));
        form.EditVol->selectAll();
        // What the context menu's "Paste" does; the offscreen platform may have no clipboard.
        QApplication::clipboard()->setText(QStringLiteral("12a"));
        if (QApplication::clipboard()->text() == QLatin1String("12a"))
            form.EditVol->paste();
        else
            form.EditVol->insert(QStringLiteral("12a"));
        QCOMPARE(form.EditVol->text(), QStringLiteral("12a"));
        QCOMPARE(messages_.boxes.size(), 1);
        QCOMPARE(messages_.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(messages_.boxes[0].text, QStringLiteral("\"12a\" n'est pas une valeur correcte."));
        QCOMPARE(form.EditVol->Tag(), 8);
        QCOMPARE(form.ResultText(), QStringLiteral("résultat"));

        // A pasted NUL character does not cut the reported text short.
        messages_.boxes.clear();
        const QString withNul = QStringLiteral("1") + QChar(0) + QStringLiteral("2");
        form.EditVol->selectAll();
        form.EditVol->insert(withNul);
        QCOMPARE(form.EditVol->text(), withNul);
        QCOMPARE(messages_.boxes.size(), 1);
        QCOMPARE(messages_.boxes[0].text, "\"" + withNul + QStringLiteral("\" n'est pas une valeur correcte."));

        // With a non-number in the degree field, a typed digit is reported and not inserted.
        messages_.boxes.clear();
        form._EditDeg->selectAll();
        form._EditDeg->insert(QStringLiteral("x"));
        messages_.boxes.clear();
        Type(form._EditDeg, QStringLiteral("$1"));
        QCOMPARE(form._EditDeg->text(), QStringLiteral("x"));
        QCOMPARE(messages_.boxes.size(), 1);
        QCOMPARE(messages_.boxes[0].text, QStringLiteral("\"x1\" n'est pas une valeur correcte."));
    }
};

QTEST_MAIN(EntryFieldWidgetTest)
#include "entry_field_widget_test.moc"
