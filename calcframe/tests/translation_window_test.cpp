// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The translation of a real window as its last component is created, with a test window that
// holds, besides the frame, one control of every kind a translation line can address.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "calcframe/Unit1_Inter_1b.h"
#include "calcframe/application.h"
#include "calcframe/core/multilangue.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/window_helpers.h"

using namespace calcframe;

namespace {

const QString kTitle = QStringLiteral("Calculatrice d'essai");
const QString kResultAtStart = QStringLiteral("Remplissez les champs puis appuyez sur \"Calculer\".");

// Supplies the window title and a heading broken by a carriage return. The tests compare both with
// what the window shows after translation, so changing either here changes what they expect.
TFrameSettings Settings()
{
    return korvane_test::TestFrame(kTitle, QStringLiteral("Titre\rsur deux lignes"));
}

// The window under test. Translation happens inside the constructor, so a test must choose the
// language and lines before it builds one, and can read the outcome as soon as the constructor
// returns.
class TestForm : public TForm1 {
public:
    explicit TestForm(const QString& name = QStringLiteral("Form1")) : TForm1(Settings())
    {
        // The object name is what the first part of a translation line is matched against, so it
        // has to be in place before FinishCreate.
        setObjectName(name);
        // Every title the window had, the translated one before the one FormCreate sets.
        connect(this, &QWidget::windowTitleChanged, this, [this](const QString& title) { titles << title; });

        Label1 = AddLabel(QStringLiteral("Label1"), QStringLiteral("Volume"), QPoint(8, 6));
        // Named like the Hint property on purpose: the line "Form1.Hint.Caption" can then be read
        // both as the window's own hint and as this label's caption.
        HintLabel = AddLabel(QStringLiteral("Hint"), QStringLiteral("Aide"), QPoint(8, 20));
        Field = AddField(QStringLiteral("EditX"), QStringLiteral("Shape2"), QPoint(230, 6), QRect(230, 19, 33, 1),
                         QStringLiteral("1"));
        Radio = AddRadio(QStringLiteral("Beton1"), QStringLiteral("Fondations"), QRect(8, 40, 200, 17), true);

        // The lines address a control by its object name, so each one below gets a name as well as
        // a parent.
        Memo = new QPlainTextEdit(QStringLiteral("un\ndeux"), Panel1);
        Memo->setObjectName(QStringLiteral("Memo1"));
        Combo = new QComboBox(Panel1);
        Combo->setObjectName(QStringLiteral("Combo1"));
        Combo->addItems({QStringLiteral("un"), QStringLiteral("deux")});
        List = new QListWidget(Panel1);
        List->setObjectName(QStringLiteral("List1"));
        List->addItem(QStringLiteral("un"));
        Group = new QGroupBox(QStringLiteral("Choix"), Panel1);
        Group->setObjectName(QStringLiteral("Group1"));
        // The two radio buttons need no names: a line reaches them through the group by position,
        // "R 0" for A and "R 1" for B.
        new QRadioButton(QStringLiteral("A"), Group);
        new QRadioButton(QStringLiteral("B"), Group);
        Tabs = new QTabWidget(Panel1);
        Tabs->setObjectName(QStringLiteral("Tabs1"));
        Tabs->addTab(new QWidget, QStringLiteral("Onglet"));
        // Actions and menus hang on the window itself and not on Panel1. They are addressed with
        // MCaption and MHint, where the other controls use Caption and Hint.
        Action = new QAction(QStringLiteral("Aide"), this);
        Action->setObjectName(QStringLiteral("ActAide"));
        Menu = new QMenu(QStringLiteral("Fichier"), this);
        Menu->setObjectName(QStringLiteral("MnuFichier"));
        (new QTimer(this))->setObjectName(QStringLiteral("Timer1"));

        // Must stay last. The controls above have to exist with their names when the translation
        // runs, and the title connection has to be made already, or the translated title would be
        // missed.
        FinishCreate({Field, Radio});
    }
    // Empty because no test here presses the button; they read texts, hints and titles.
    void Button1Click() override {}

    QStringList titles;
    TLabel* Label1;
    TLabel* HintLabel;
    TEdit* Field;
    QRadioButton* Radio;
    // The controls made with new belong to their Qt parent, so these plain pointers need no
    // deleting and are valid as long as the form lives.
    QPlainTextEdit* Memo;
    QComboBox* Combo;
    QListWidget* List;
    QGroupBox* Group;
    QTabWidget* Tabs;
    QAction* Action;
    QMenu* Menu;
};

QStringList ComboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QStringList ListItems(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Joins the button texts in child order, which is creation order, so a changed entry shows its
// position: "A|Bee" means entry 1 was replaced.
QString RadioTexts(const QGroupBox* group)
{
    QStringList texts;
    for (const QRadioButton* radio : group->findChildren<QRadioButton*>())
        texts << radio->text();
    return texts.join(QChar('|'));
}

}  // namespace

class TranslationWindowTest : public QObject {
    Q_OBJECT

    korvane_test::MessageBoxRecorder messages_;

    // Sets the language and the translation lines shared by the whole program. It stands outside
    // the private slots because Qt Test would otherwise take it for a test function.
    static void Select(std::int32_t language, const std::vector<std::string>& lines)
    {
        korvane::LanguageIndex() = language;
        korvane::TranslationLines() = lines;
    }

private slots:
    // Runs once, before the first test builds a window.
    void initTestCase() { Application().Initialize(); }
    void init() { messages_.boxes.clear(); }
    // Runs after each test, failed ones included, so that no language or line leaks into the next
    // test through the shared state.
    void cleanup() { Select(0, {}); }

    void withoutALanguageNothingChanges()
    {
        // The Image1 line would be reported as failing if a language were chosen. With index 0 it
        // is not even tried, which the empty message list below confirms.
        Select(0, {"Form1.BtnQuit.Caption;Quit;Beenden", "Form1.Label1.Caption;Volume;Volumen",
                   "Form1.Image1.Caption;x;y"});
        TestForm form;
        QCOMPARE(form.BtnQuit->text(), QStringLiteral("Quitter"));
        QCOMPARE(form.Label1->Caption(), QStringLiteral("Volume"));
        // A single entry: the title was set once, with no translated title before it.
        QCOMPARE(form.titles, QStringList{kTitle});
        QCOMPARE(messages_.boxes.size(), 0);
    }

    // One line at a time on a fresh window, and what it changed.
    void eachLineReachesItsControl()
    {
        struct Case {
            const char* what;
            std::int32_t language;
            std::string line;
            // Reads back the one text the line should have changed, or should have left alone,
            // once the window is built.
            std::function<QString(TestForm&)> read;
            QString expected;
        };
        const auto quit = [](TestForm& f) { return f.BtnQuit->text(); };
        const auto memo = [](TestForm& f) { return f.Memo->toPlainText(); };
        const Case cases[] = {
            {"button", 2, "Form1.BtnQuit.Caption;Quitter;Quit", quit, "Quit"},
            {"component part without case", 2, "Form1.btnquit.Caption;Quitter;Quit", quit, "Quit"},
            {"window part with case", 2, "form1.BtnQuit.Caption;Quitter;Quit", quit, "Quitter"},
            {"no dot, no match", 1, "Form1;Quit", quit, "Quitter"},
            {"language beyond the line", 3, "Form1.BtnQuit.Caption;Quitter;Quit", quit, ""},
            {"label, line break", 1, "Form1.Label1.Caption;Volume\\nen m3", [](TestForm& f) { return f.Label1->Caption(); },
             "Volume\r\nen m3"},
            {"result text at start", 1, "Form1.LblResult.Caption;Fill in", [](TestForm& f) { return f.ResultText(); },
             "Fill in"},
            {"radio button", 1, "Form1.Beton1.Caption;Foundations", [](TestForm& f) { return f.Radio->text(); },
             "Foundations"},
            {"hint", 1, "Form1.BtnQuit.Hint;Close", [](TestForm& f) { return f.BtnQuit->toolTip(); }, "Close"},
            {"window hint, and a control named Hint", 1, "Form1.Hint.Caption;Help",
             [](TestForm& f) { return f.toolTip() + "|" + f.HintLabel->Caption(); }, "Help|Help"},
            {"memo entry beyond its lines", 1, "Form1.Memo1.M 5;cinq", memo, "un\ndeux\n\n\n\ncinq"},
            {"memo entry that is no number", 1, "Form1.Memo1.M x;zéro", memo, "zéro\ndeux"},
            {"combo box", 1, "Form1.Combo1.C 3;four", [](TestForm& f) { return ComboItems(f.Combo).join('|'); },
             "un|deux||four"},
            {"list box", 1, "Form1.List1.L 0;one", [](TestForm& f) { return ListItems(f.List).join('|'); }, "one"},
            {"radio group", 1, "Form1.Group1.R 1;Bee", [](TestForm& f) { return RadioTexts(f.Group); }, "A|Bee"},
            {"group title", 1, "Form1.Group1.Caption;Choice", [](TestForm& f) { return f.Group->title(); }, "Choice"},
            {"tab", 1, "Form1.Tabs1.T 0;Page", [](TestForm& f) { return f.Tabs->tabText(0); }, "Page"},
            {"menu caption", 1, "Form1.ActAide.MCaption;Help",
             [](TestForm& f) { return f.Action->text(); }, "Help"},
            {"menu hint", 1, "Form1.ActAide.MHint;Opens help", [](TestForm& f) { return f.Action->statusTip(); },
             "Opens help"},
            {"a menu's caption", 1, "Form1.MnuFichier.MCaption;File", [](TestForm& f) { return f.Menu->title(); },
             "File"},
            {"a menu's hint", 1, "Form1.MnuFichier.MHint;Files",
             [](TestForm& f) { return f.Menu->menuAction()->statusTip(); }, "Files"},
            {"unknown property", 1, "Form1.BtnQuit.Font;Arial", quit, "Quitter"},
            {"unknown list letter", 1, "Form1.Memo1.X 1;x", memo, "un\ndeux"},
            {"unknown component", 1, "Form1.Nobody.Caption;x", quit, "Quitter"},
        };
        for (const Case& c : cases) {
            // init() runs once per test function and not per row, so the boxes of the previous row
            // are cleared here.
            messages_.boxes.clear();
            Select(c.language, {c.line});
            TestForm form;
            const QString actual = c.read(form);
            QVERIFY2(actual == c.expected, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.what), actual)));
            // Lines that match nothing, or name an unknown property or list letter, must be passed
            // over without a message too.
            QVERIFY2(messages_.boxes.isEmpty(), c.what);
        }
    }

    void aWindowNamedWithAnUnderscoreReadsTheLinesOfItsFirstPart()
    {
        // The window name is cut at the underscore before matching, so "Form1_b" takes the "Form1"
        // line. The line with the full name must not match, and BtnPrint keeps its French text.
        Select(1, {"Form1.BtnQuit.Caption;Quit", "Form1_b.BtnPrint.Caption;Print"});
        TestForm form(QStringLiteral("Form1_b"));
        QCOMPARE(form.BtnQuit->text(), QStringLiteral("Quit"));
        QCOMPARE(form.BtnPrint->text(), QStringLiteral("Imprimer"));
    }

    void theCaptionAndHeadingAreThoseOfFormCreate()
    {
        Select(2, {"Form1.Caption;Calculatrice;Calculator", "Form1.LblTitre.Caption;Titre;Heading"});
        TestForm form;
        // Both titles in order: the translation is applied first, then FormCreate puts its own
        // title over it. Checking the final title alone would not show that the line was applied
        // at all.
        QCOMPARE(form.titles, (QStringList{QStringLiteral("Calculator"), kTitle}));
        QCOMPARE(form.windowTitle(), kTitle);
        QCOMPARE(form.LblTitre->Caption(), QStringLiteral("Titre\rsur deux lignes"));
    }

    // The field's change handling puts the reset text over a translated result text before it.
    void aTranslatedFieldRunsItsChangeHandling()
    {
        Select(1, {"Form1.LblResult.Caption;Fill in", "Form1.EditX.Caption;2,5"});
        TestForm form;
        QCOMPARE(form.Field->text(), QStringLiteral("2,5"));
        QCOMPARE(form.Field->Tag(), 2);
        QCOMPARE(form.ResultText(), QString::fromUtf8(korvane::kResetText));
        // No message means the change handling accepted "2,5", decimal comma included. A text it
        // refuses, such as "beaucoup" in the next test, is reported.
        QVERIFY(messages_.boxes.isEmpty());
    }

    void failingLinesAreReportedAndTheOthersStillApplied()
    {
        // Positions matter: a report starts with the line's index in this list, counted from 0,
        // and skipped lines count too. Inserting a line means renumbering the expected indexes
        // below.
        const std::vector<std::string> lines{
            "Form1.BtnQuit.Caption;Quit",
            "Autre.Image1.Caption;x",             // another window: skipped silently
            "Form1.Nobody.M 1;x",                 // no such control: skipped silently
            "Form1.Label1.Caption;Volume",
            "Form1.Image1.Caption;Site",          // a picture has no caption
            "Form1.BtnPrint.Caption;Print",
            "Form1.BtnQuit.;x",                   // no property
            "Form1.Memo1.M -1;x",                 // negative entry
            "Form1.Memo1.M 99999;x",              // an entry far beyond any list
            "Form1.BtnQuit.C 0;x",                // a button holds no item list
            "Form1.Group1.R 2;C",                 // the group has two radio buttons
            "Form1.Timer1.Hint;x",                // not a control
            "Form1.BtnQuit.MCaption;x",           // not a menu item
            "Form1.EditX.Caption;beaucoup",       // the field's change handling refuses it
            "Form1.Beton1.Caption;Foundations",
        };
        Select(1, lines);
        TestForm form;

        QStringList expected;
        for (const int i : {4, 6, 7, 8, 9, 10, 11, 12, 13})
            expected << QString::number(i) + "=" + QString::fromStdString(lines[std::size_t(i)]);
        QCOMPARE(messages_.Texts(), expected);
        for (const auto& box : messages_.boxes)
            QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(form.BtnQuit->text(), QStringLiteral("Quit"));
        QCOMPARE(form.BtnPrint->text(), QStringLiteral("Print"));
        // This line comes after all the failing ones, so its text shows that a failure does not
        // stop the run.
        QCOMPARE(form.Radio->text(), QStringLiteral("Foundations"));
        // The refused entries -1 and 99999 must not leave padding behind either.
        QCOMPARE(form.Memo->toPlainText(), QStringLiteral("un\ndeux"));
        // Unlike memo and list entries, a radio entry past the end adds nothing: the group keeps
        // its two buttons.
        QCOMPARE(RadioTexts(form.Group), QStringLiteral("A|B"));
        QCOMPARE(form.Image1->toolTip(), QStringLiteral("Site Korvane"));
        QVERIFY(!form.Image1->pixmap().isNull());
    }

    void aLongFailingLineIsReportedCutShort()
    {
        // The address takes 21 characters, so the line has 321. Each é fills two bytes in UTF-8,
        // so a cut at 200 bytes would fall in the middle of one and not match the expected text.
        const QString line = QStringLiteral("Form1.Image1.Caption;") + QString(300, QChar(0xE9));
        Select(1, {line.toStdString()});
        TestForm form;
        // The first 200 characters are kept, here the address and 179 é, followed by an ellipsis.
        // The "0=" in front is not counted in the 200.
        QCOMPARE(messages_.Texts(), QStringList{QStringLiteral("0=") + line.left(200) + QChar(0x2026)});
    }
};

// Creates the application object before the test object, since widgets cannot exist without it.
QTEST_MAIN(TranslationWindowTest)
#include "translation_window_test.moc"
