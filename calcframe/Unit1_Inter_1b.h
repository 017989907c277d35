// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The calculator window frame shared by the six calculators: heading, the two link pictures,
// the panel that holds the input rows, the shaded result panel and the three buttons, with the
// handlers they share, the entry fields' standard rules included. Each calculator derives from it,
// adds its rows to Panel1 and writes Button1Click; its program's main routine is RunCalculator.
#pragma once

#include <QImage>

#include <QApplication>
#include <QHash>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <memory>

#include "calcframe/MultiLangue.h"
#include "calcframe/application.h"
#include "calcframe/edits.h"
#include "calcframe/print_queue.h"
#include "calcframe/widgets.h"

namespace calcframe {

class TWindowPrint;

// The shaded colour of the result panel and of shaded rows.
inline const QColor kShadedColour(216, 228, 248);

// The per-program values of a window.
struct TFrameSettings {
    QString title;            // application title and window caption
    QString heading;          // "\r" separates the heading's lines
    QString button1Caption = QStringLiteral("Calculer");  // the calculate button, unless it converts
    QString resultAtStart;
    int clientWidth;
    int panelWidth;
    int image1Top;
    int image2Top;
    int shapeResultTop;
    int shapeResultHeight;
    int buttonRowTop;
};

// The standard rules an entry field follows, bound by the frame when the field is added. A field
// whose name begins with "_" takes 0 as a value: its exit rule leaves "0" in it (the name is what
// the rule reads, and translation lines address the field by it).
struct TFieldRules {
    // An integer field (three digits, 25 pixels wide) rather than a decimal one (three digits,
    // two decimals, 33 pixels wide).
    bool integer = false;
    // Decimal fields: a digit that would make the value 90 or more is refused.
    bool limit90 = false;
    // What a change of the field puts into the result panel.
    const char* resetText = korvane::kResetText;
    // Decimal fields: the decimal-mark flag the field starts with.
    bool decimalMarkAtStart = false;
};

// The two link addresses, settings of the build.
QString ProductAddress();
QString PublisherAddress();

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Where BtnPrintClick prints: the system's default queue unless replaced (tests put a
    // stand-in in its place); nullptr restores the system's.
    static void SetPrintBackend(std::unique_ptr<TPrintBackend> backend);

    ~TForm1() override;

    TLabel* LblTitre;
    TImage* Image1;
    TImage* Image2;
    QWidget* Panel1;
    TShape* ShapeResult;
    TLabel* LblResult;
    TButton* Button1;
    TButton* BtnPrint;
    TButton* BtnQuit;
    TtovkML* tovkML1 = nullptr;

    // The result text: the caption of LblResult. Setting it lays the window out again, so that
    // the result panel holds the whole text, whoever sets it (a calculation, a field's reset).
    QString ResultText() const { return LblResult->Caption(); }
    void SetResultText(const QString& text);
    void SetResultText(const std::string& text) { SetResultText(QString::fromStdString(text)); }

    void FormCreate();
    void CalcResize();
    void BtnPrintClick();
    void BtnQuitClick();
    void Image1Click();
    void Image2Click();
    virtual void Button1Click() = 0;

    // The handlers of the two field families, bound by AddField; each follows the rules its field
    // was added with.
    char32_t KeyPressNDecimal(TEdit* sender, char32_t key);
    void EditChangeNDecimal(TEdit* sender);
    void EditExitNDecimal(TEdit* sender);
    char32_t KeyPressNEntier(TEdit* sender, char32_t key);
    void EditChangeNEntier(TEdit* sender);
    void EditExitNEntier(TEdit* sender);

    // The window's client area as "Imprimer" prints it: rendered at a device pixel ratio of 1,
    // whatever the screen's, so that the page is the same on every screen.
    QImage ClientImage();

    // Where print-to-fit put the window image on the last page printed, in device pixels from the
    // page's top-left corner.
    QRect LastPrintedRect() const { return lastPrinted_; }

protected:
    explicit TForm1(const TFrameSettings& settings);

    // To be called last by the calculator's constructor, once its rows exist: creates the
    // multi-language component, sets the tab order (rows first, then the three buttons) and
    // runs FormCreate.
    void FinishCreate(const QList<QWidget*>& rowTabOrder);

    // FormCreate's program-specific steps: before the layout, and the shading after it.
    virtual void FormCreateSetup() {}
    virtual void FormCreateShading() {}

    // Building blocks of the input rows, all placed in Panel1.
    TShape* AddBox(const QString& name, const QRect& bounds);
    TBevel* AddBevel(const QString& name, const QRect& bounds);
    TLabel* AddLabel(const QString& name, const QString& caption, const QPoint& at);
    TLabel* AddWrappedLabel(const QString& name, const QString& caption, const QRect& bounds);
    // A borderless entry field at `at`, 33 × 13 (25 × 13 for an integer field), with its one-pixel
    // underline drawn over `underline`, bound to the handlers of its family.
    TEdit* AddField(const QString& name, const QString& underlineName, const QPoint& at, const QRect& underline,
                    const QString& text, const TFieldRules& rules = {});
    // A field's screen-reader name and unit where the labels of its row do not say what it holds
    // (a row with two fields), and the label that stands for it, if any. Every other field is
    // named after its row, as translated, and labelled by the row's label.
    void NameField(TEdit* field, const QString& name, const QString& unit, TLabel* label = nullptr);
    // Gives a shaded row its colour: the box, then the background of the fields standing on it.
    void ShadeBox(TShape* box, const QList<TEdit*>& fields);
    // A radio button at bounds, in the window's one group of radio buttons.
    QRadioButton* AddRadio(const QString& name, const QString& caption, const QRect& bounds,
                           bool checked);
    // The label that asks what the radio group answers, where it does not stand right above the
    // buttons.
    void SetRadioQuestion(TLabel* question);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void NameRowsForScreenReaders();

    TFieldRules RulesOf(const TEdit* field) const { return fieldRules_.value(field); }

    const TFrameSettings settings_;
    QHash<const TEdit*, TFieldRules> fieldRules_;
    TRadioGroup* radioGroup_ = nullptr;
    QList<QWidget*> tabOrder_;
    bool centred_ = false;
    QRect lastPrinted_;
    // The print on its way, while BtnPrintClick waits for it.
    TWindowPrint* print_ = nullptr;
};

// The main routine of a calculator program: the application object, the window Form built with
// args and shown, then the message loop until the window is closed.
template <class Form, class... Args>
int RunCalculator(int& argc, char** argv, Args... args)
{
    QApplication app(argc, argv);
    Application().Initialize();
    Form form(args...);
    form.show();
    return app.exec();
}

}  // namespace calcframe
