// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "roof_slope/Unit1.h"

#include "calcframe/application.h"
#include "generated/calculators.h"
#include "roof_slope/slope_calc.h"

namespace roof_slope {

TForm1::TForm1() : calcframe::TForm1(Frame())
{
    // Degrees: the mode and its row, framed together.
    AddBevel(QStringLiteral("Bevel1"), QRect(18, 2, 259, 66));
    DegBtn = AddRadio(QStringLiteral("DegBtn"), QStringLiteral("Pente en degrés (< 90 °)"), QRect(26, 8, 243, 17), true);
    AddBox(QStringLiteral("Shape1"), QRect(22, 32, 251, 22));
    Label4 = AddLabel(QStringLiteral("Label4"), QStringLiteral("Pente du toit en degrés :"), QPoint(30, 36));
    // A slope of 90 degrees or more is no roof: the field refuses the digit that would make one.
    _EditDeg = AddField(QStringLiteral("_EditDeg"), QStringLiteral("Shape3"), QPoint(216, 36), QRect(216, 49, 33, 1),
                        QStringLiteral("30"), {.limit90 = true});
    Label6 = AddLabel(QStringLiteral("Label6"), QStringLiteral("°"), QPoint(255, 36));

    // Percent, the same way; disabled until its mode is chosen.
    AddBevel(QStringLiteral("Bevel2"), QRect(18, 76, 259, 66));
    PourcBtn = AddRadio(QStringLiteral("PourcBtn"), QStringLiteral("Pente en pourcents"), QRect(26, 82, 243, 17), false);
    AddBox(QStringLiteral("Shape2"), QRect(22, 106, 251, 22));
    Label1 = AddLabel(QStringLiteral("Label1"), QStringLiteral("Pente du toit en poucentage :"), QPoint(30, 110));
    _EditPourc = AddField(QStringLiteral("_EditPourc"), QStringLiteral("Shape4"), QPoint(216, 110),
                          QRect(216, 123, 33, 1), QStringLiteral("57,74"));
    Label8 = AddLabel(QStringLiteral("Label8"), QStringLiteral("%"), QPoint(255, 110));
    for (QWidget* w : {static_cast<QWidget*>(_EditPourc), static_cast<QWidget*>(Label8), static_cast<QWidget*>(Label1)})
        w->setEnabled(false);

    // Runs when a mode becomes selected, however that happens (mouse, arrow keys, code); the
    // button deselected at the same moment needs no run of its own.
    for (QRadioButton* radio : {DegBtn, PourcBtn}) {
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                calcframe::Guarded([this] { DegBtnClick(); });
        });
    }

    // The two modes answer what the heading asks; each is described by the row it opens.
    SetRadioQuestion(LblTitre);
    FinishCreate({_EditDeg, _EditPourc});
    DegBtn->setAccessibleDescription(Label4->Caption().simplified());
    PourcBtn->setAccessibleDescription(Label1->Caption().simplified());
    // The two modes come last, after the three buttons.
    setTabOrder(BtnQuit, DegBtn);
    setTabOrder(DegBtn, PourcBtn);
}

void TForm1::DegBtnClick()
{
    const bool degrees = DegBtn->isChecked();
    _EditDeg->setEnabled(degrees);
    Label6->setEnabled(degrees);
    Label4->setEnabled(degrees);
    const bool percent = PourcBtn->isChecked();
    _EditPourc->setEnabled(percent);
    Label8->setEnabled(percent);
    Label1->setEnabled(percent);
}

void TForm1::Button1Click()
{
    const TMode mode = DegBtn->isChecked() ? TMode::Degrees : TMode::Percent;
    const TConversion conversion = ConvertSlope(_EditDeg->Text(), _EditPourc->Text(), mode);

    calcframe::TEdit* other = mode == TMode::Degrees ? _EditPourc : _EditDeg;
    // The program replaces the whole text: a decimal mark the user once typed there is gone
    // with it. Left set, the field's change handling would take the new text for a deleted comma
    // and put back the old whole part (100 would show as the 30 of an earlier 30,5).
    other->SetDecimalMarkTyped(false);
    // Writing the field puts the reset text into the result panel; the sentence replaces it.
    other->SetText(conversion.otherFieldText);
    // The field is narrow: show a long result from its first digits, not from its last ones.
    other->setCursorPosition(0);
    SetResultText(conversion.resultText);
}

calcframe::TFrameSettings TForm1::Frame()
{
    return {.title = QString::fromUtf8(korvane::Calculator("roof_slope").title),
            .heading = QStringLiteral("Conversion Degrés / Pourcents\rd'une pente de toit"),
            .button1Caption = QStringLiteral("Convertir"),
            .resultAtStart = QStringLiteral("Donnez la pente du toit dans la mesure que vous connaissez puis appuyez sur \"Convertir\". "),
            .clientWidth = 404, .panelWidth = 313, .image1Top = 32, .image2Top = 162,
            .shapeResultTop = 150, .shapeResultHeight = 51, .buttonRowTop = 213};
}

}  // namespace roof_slope
