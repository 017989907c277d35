// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/Unit1_Inter_1b.h"

#include <QDesktopServices>
#include <QScopeGuard>
#include <QUrl>

#include <algorithm>

#include "calcframe/accessibility.h"
#include "calcframe/application.h"
#include "calcframe/window_print.h"
#include "common/app/window_position.h"
#include "common/core/errors.h"

namespace calcframe {

namespace {

std::unique_ptr<TPrintBackend>& Backend()
{
    static std::unique_ptr<TPrintBackend> backend;
    return backend;
}

TButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, int left, int top, bool bold)
{
    auto* button = new TButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(left, top, 72, 26);
    button->setAutoDefault(false);
    button->setDefault(false);
    if (bold)
        button->setFont(BoldFont(button->font()));
    return button;
}

}  // namespace

QString ProductAddress()
{
    return QStringLiteral(KORVANE_PRODUCT_URL);
}

QString PublisherAddress()
{
    return QStringLiteral(KORVANE_PUBLISHER_URL);
}

void TForm1::SetPrintBackend(std::unique_ptr<TPrintBackend> backend)
{
    Backend() = std::move(backend);
}

TForm1::TForm1(const TFrameSettings& settings)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      settings_(settings)
{
    // The language must be known before the controls exist: they are translated as the window's
    // last component is created.
    LoadProgramLanguage();

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));  // replaced by FormCreate
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    TLabel::Options heading;
    heading.wordWrap = true;
    heading.bold = true;
    heading.alignment = Qt::AlignHCenter | Qt::AlignTop;
    heading.maxHeight = 50;
    LblTitre = new TLabel(this, QStringLiteral("LblTitre"), QStringLiteral("LblTitre"), QRect(111, 14, 250, 13), heading);

    Image1 = new TImage(this, QStringLiteral("Image1"), QStringLiteral(":/assets/builder-85.png"),
                        QRect(8, settings.image1Top, 85, 101), true);
    Image1->setToolTip(QStringLiteral("Site Korvane"));
    Image1->setAccessibleName(Image1->toolTip());
    Image2 = new TImage(this, QStringLiteral("Image2"), QStringLiteral(":/assets/logo-65.png"),
                        QRect(14, settings.image2Top, 65, 110), false);
    Image2->setToolTip(QStringLiteral("Site Dastrel"));
    Image2->setAccessibleName(Image2->toolTip());

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(93, 34, settings.panelWidth, 0);

    ShapeResult = new TShape(Panel1, QStringLiteral("ShapeResult"),
                             QRect(0, settings.shapeResultTop, 297, settings.shapeResultHeight));
    TLabel::Options result;
    result.wordWrap = true;
    result.bold = true;
    LblResult = new TResultLabel(Panel1, QStringLiteral("LblResult"), settings.resultAtStart,
                           QRect(8, settings.shapeResultTop + 5, 281, 26), result);

    Button1 = MakeButton(Panel1, QStringLiteral("Button1"), settings.button1Caption, 23, settings.buttonRowTop, true);
    BtnPrint = MakeButton(Panel1, QStringLiteral("BtnPrint"), QStringLiteral("Imprimer"), 111, settings.buttonRowTop, false);
    BtnQuit = MakeButton(Panel1, QStringLiteral("BtnQuit"), QStringLiteral("Quitter"), 199, settings.buttonRowTop, false);

    connect(Button1, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            Button1Click();
            AnnounceResult(LblResult);
        });
    });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { Guarded([this] { BtnPrintClick(); }); });
    connect(BtnQuit, &QPushButton::clicked, this, [this] { Guarded([this] { BtnQuitClick(); }); });
    connect(Image1, &TImage::Clicked, this, [this] { Guarded([this] { Image1Click(); }); });
    connect(Image2, &TImage::Clicked, this, [this] { Guarded([this] { Image2Click(); }); });
}

TForm1::~TForm1() = default;

void TForm1::FinishCreate(const QList<QWidget*>& rowTabOrder)
{
    QList<QWidget*> order = rowTabOrder;
    order << Button1 << BtnPrint << BtnQuit;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    tabOrder_ = order;

    tovkML1 = new TtovkML(this);
    tovkML1->setObjectName(QStringLiteral("tovkML1"));
    // After the translation, so that a screen reader says what the window shows.
    NameRowsForScreenReaders();

    Guarded([this] { FormCreate(); });
}

namespace {

QString OneLine(const QString& caption)
{
    return caption.simplified();
}

bool SameRow(const QRect& a, const QRect& b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

}  // namespace

void TForm1::NameRowsForScreenReaders()
{
    // The rows are drawn, not built from labelled groups: a field the window has not named is
    // named by the label left of it on its row, which labels it, and described by its unit on the
    // right; a radio group is named by the question above it, unless the window gave it one.
    const QList<TLabel*> labels = Panel1->findChildren<TLabel*>(Qt::FindDirectChildrenOnly);
    const QList<TEdit*> fields = Panel1->findChildren<TEdit*>(Qt::FindDirectChildrenOnly);
    for (TEdit* field : fields) {
        if (!field->accessibleName().isEmpty())
            continue;  // named by the window, with its label if any
        const QRect f = field->geometry();
        TLabel* name = nullptr;
        TLabel* unit = nullptr;
        for (TLabel* label : labels) {
            const QRect l = label->geometry();
            if (label == LblResult || !SameRow(l, f))
                continue;
            if (l.right() < f.left() && (!name || l.right() > name->geometry().right()))
                name = label;
            if (l.left() > f.right() && (!unit || l.left() < unit->geometry().left()))
                unit = label;
        }
        if (name) {
            field->setAccessibleName(OneLine(name->Caption()));
            if (!name->buddy())
                name->SetNamedField(field);
        }
        if (unit)
            field->setAccessibleDescription(OneLine(unit->Caption()));
    }
    if (!radioGroup_)
        return;
    if (!radioGroup_->Question()) {
        const QRect g = radioGroup_->geometry();
        TLabel* question = nullptr;
        for (TLabel* label : labels) {
            const QRect l = label->geometry();
            if (label == LblResult || l.bottom() >= g.top() || l.right() < g.left() || l.left() > g.right())
                continue;
            if (!question || l.bottom() > question->geometry().bottom())
                question = label;
        }
        // A field between the question and the buttons belongs to another row.
        for (TEdit* field : fields) {
            if (question && field->y() > question->geometry().bottom() && field->geometry().bottom() < g.top())
                question = nullptr;
        }
        radioGroup_->SetQuestion(question);
    }
}

void TForm1::FormCreate()
{
    Application().SetTitle(settings_.title);
    setWindowTitle(Application().Title());
    LblTitre->SetCaption(settings_.heading);
    FormCreateSetup();
    CalcResize();
    FormCreateShading();
    ShapeResult->SetBrushColor(kShadedColour);
}

void TForm1::SetResultText(const QString& text)
{
    const QString before = LblResult->text();
    LblResult->SetCaption(text);
    CalcResize();
    TellResultChanged(LblResult, before, LblResult->text());
}

void TForm1::CalcResize()
{
    // The result panel holds its whole text: a text taller than the panel was drawn for (a long
    // sentence that wraps) makes it taller and moves the buttons down with it, and a shorter one
    // gives the drawn layout back.
    const int needed = LblResult->y() + LblResult->height() + 5 - settings_.shapeResultTop;
    const int grown = std::max(0, needed - settings_.shapeResultHeight);
    ShapeResult->resize(ShapeResult->width(), settings_.shapeResultHeight + grown);
    for (QPushButton* button : {Button1, BtnPrint, BtnQuit})
        button->move(button->x(), settings_.buttonRowTop + grown);

    Panel1->move(Panel1->x(), 2 * LblTitre->y() + LblTitre->height());
    Panel1->resize(Panel1->width(), Button1->y() + Button1->height() + 6);
    setFixedSize(settings_.clientWidth, Panel1->y() + Panel1->height());
}

QImage TForm1::ClientImage()
{
    QImage image(size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    render(&image);
    return image;
}

void TForm1::BtnPrintClick()
{
    // The window stays live while the print server is asked: a second click meanwhile starts no
    // second job.
    if (print_)
        return;
    activateWindow();
    if (!Backend())
        Backend() = MakeSystemPrintBackend();
    TWindowPrint print(*this, *Backend());
    print_ = &print;
    const auto done = qScopeGuard([this] { print_ = nullptr; });
    const TWindowPrint::Outcome outcome = print.Run(Application().Title());
    lastPrinted_ = print.Placed();
    // A print given up, or whose window is gone, tells nothing.
    if (outcome == TWindowPrint::Outcome::Started && isVisible())
        Application().ShowMessage(QStringLiteral("L'impression a été lancée."));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A print still on its way to the queue goes with the window: nothing is sent for a window
    // that is gone, and the program ends as soon as the print has given up.
    Guarded([this] {
        if (print_)
            print_->Cancel();
    });
    QWidget::closeEvent(event);
}

void TForm1::BtnQuitClick()
{
    close();
}

void TForm1::Image1Click()
{
    // The outcome is not looked at: an address that cannot be opened reports nothing.
    QDesktopServices::openUrl(QUrl(ProductAddress()));
}

void TForm1::Image2Click()
{
    QDesktopServices::openUrl(QUrl(PublisherAddress()));
}

TShape* TForm1::AddBox(const QString& name, const QRect& bounds)
{
    return new TShape(Panel1, name, bounds);
}

TBevel* TForm1::AddBevel(const QString& name, const QRect& bounds)
{
    return new TBevel(Panel1, name, bounds);
}

TLabel* TForm1::AddLabel(const QString& name, const QString& caption, const QPoint& at)
{
    return new TLabel(Panel1, name, caption, QRect(at, QSize(1, 13)), TLabel::Options{});
}

TLabel* TForm1::AddWrappedLabel(const QString& name, const QString& caption, const QRect& bounds)
{
    TLabel::Options options;
    options.wordWrap = true;
    return new TLabel(Panel1, name, caption, bounds, options);
}

TEdit* TForm1::AddField(const QString& name, const QString& underlineName, const QPoint& at, const QRect& underline,
                        const QString& text, const TFieldRules& rules)
{
    const QRect bounds(at, QSize(rules.integer ? 25 : 33, 13));
    auto* field = new TEdit(Panel1, name, text, bounds, rules.decimalMarkAtStart);
    new TShape(Panel1, underlineName, underline);
    fieldRules_.insert(field, rules);
    // Bound once the text is in place: creating the field runs no handler.
    if (rules.integer) {
        field->OnKeyPress = [this, field](char32_t key) { return KeyPressNEntier(field, key); };
        field->OnChange = [this, field] { EditChangeNEntier(field); };
        field->OnExit = [this, field] { EditExitNEntier(field); };
    } else {
        field->OnKeyPress = [this, field](char32_t key) { return KeyPressNDecimal(field, key); };
        field->OnChange = [this, field] { EditChangeNDecimal(field); };
        field->OnExit = [this, field] { EditExitNDecimal(field); };
    }
    return field;
}

void TForm1::NameField(TEdit* field, const QString& name, const QString& unit, TLabel* label)
{
    field->setAccessibleName(name);
    field->setAccessibleDescription(unit);
    if (label)
        label->SetNamedField(field);
}

void TForm1::ShadeBox(TShape* box, const QList<TEdit*>& fields)
{
    box->SetBrushColor(kShadedColour);
    for (TEdit* field : fields) {
        QPalette p = field->palette();
        p.setColor(QPalette::Base, box->BrushColor());
        field->setPalette(p);
    }
}

char32_t TForm1::KeyPressNDecimal(TEdit* sender, char32_t key)
{
    return korvane::DecimalKeyPress(*sender, key, RulesOf(sender).limit90);
}

void TForm1::EditChangeNDecimal(TEdit* sender)
{
    korvane::DecimalChange(*sender, [this](const std::string& text) { SetResultText(text); },
                           RulesOf(sender).resetText);
}

void TForm1::EditExitNDecimal(TEdit* sender)
{
    korvane::DecimalExit(*sender);
}

char32_t TForm1::KeyPressNEntier(TEdit* sender, char32_t key)
{
    return korvane::IntegerKeyPress(*sender, key);
}

void TForm1::EditChangeNEntier(TEdit* sender)
{
    korvane::IntegerChange(*sender, [this](const std::string& text) { SetResultText(text); },
                           RulesOf(sender).resetText);
}

void TForm1::EditExitNEntier(TEdit* sender)
{
    korvane::IntegerExit(*sender);
}

QRadioButton* TForm1::AddRadio(const QString& name, const QString& caption, const QRect& bounds, bool checked)
{
    // The group's box is made with its first button, so that it lies where that button would: the
    // rows made after it lie above it and take their clicks as before.
    if (!radioGroup_) {
        radioGroup_ = new TRadioGroup(Panel1);
        radioGroup_->setObjectName(QStringLiteral("RadioGroup"));
    }
    auto* radio = new TRadioButton(caption, radioGroup_);
    radio->setObjectName(name);
    radioGroup_->Add(radio, bounds);
    radio->setChecked(checked);
    return radio;
}

void TForm1::SetRadioQuestion(TLabel* question)
{
    if (radioGroup_)
        radioGroup_->SetQuestion(question);
}

void TForm1::showEvent(QShowEvent* event)
{
    if (!centred_) {
        centred_ = true;
        korvane::CentreOnScreen(this);
        // The window opens with the focus on its first control, so that the user can type at
        // once; a field's text is selected, as when tabbing into it, so typing replaces it.
        if (!focusWidget()) {
            for (QWidget* w : tabOrder_) {
                if (w->isEnabled() && !w->isHidden() && (w->focusPolicy() & Qt::TabFocus)) {
                    w->setFocus(Qt::TabFocusReason);
                    if (auto* edit = qobject_cast<QLineEdit*>(w))
                        edit->selectAll();
                    break;
                }
            }
        }
    }
    QWidget::showEvent(event);
}

}  // namespace calcframe
