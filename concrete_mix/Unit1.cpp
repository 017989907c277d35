// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "concrete_mix/Unit1.h"

#include "concrete_mix/concrete_calc.h"
#include "generated/calculators.h"

namespace concrete_mix {

TForm1::TForm1() : calcframe::TForm1(Frame())
{
    // The volume row.
    AddBox(QStringLiteral("Shape1"), QRect(0, 0, 297, 25));
    Label1 = AddLabel(QStringLiteral("Label1"), QStringLiteral("Combien de m3 souhaitez-vous faire ?"), QPoint(8, 6));
    EditVol = AddField(QStringLiteral("EditVol"), QStringLiteral("Shape2"), QPoint(230, 6), QRect(230, 19, 33, 1),
                       QStringLiteral("1"));
    Label6 = AddLabel(QStringLiteral("Label6"), QStringLiteral("m3"), QPoint(267, 6));

    // The use, framed by a bevel.
    AddBevel(QStringLiteral("Bevel1"), QRect(0, 33, 297, 117));
    Label4 = AddWrappedLabel(QStringLiteral("Label4"),
                             QStringLiteral("Pour quelle utilisation souhaitez-vous faire du béton ou du mortier ?"),
                             QRect(8, 41, 281, 26));
    Beton1 = AddRadio(QStringLiteral("Beton1"), QStringLiteral("Fondations, scellement de piquets ou clôtures"),
                      QRect(8, 75, 281, 17), true);
    Beton2 = AddRadio(QStringLiteral("Beton2"), QStringLiteral("Béton tous usages : linteaux, poteaux"),
                      QRect(8, 98, 281, 17), false);
    Mortier1 = AddRadio(QStringLiteral("Mortier1"), QStringLiteral("Mortier"), QRect(8, 121, 281, 17), false);

    FinishCreate({EditVol, Beton1, Beton2, Mortier1});
}

void TForm1::Button1Click()
{
    const std::string volume = EditVol->text().toStdString();
    // One test per use, not a chain: exactly one of them is selected.
    if (Beton1->isChecked())
        SetResultText(QString::fromStdString(ConcreteResultText(volume, TUse::Beton1)));
    if (Beton2->isChecked())
        SetResultText(QString::fromStdString(ConcreteResultText(volume, TUse::Beton2)));
    if (Mortier1->isChecked())
        SetResultText(QString::fromStdString(ConcreteResultText(volume, TUse::Mortier1)));
}

calcframe::TFrameSettings TForm1::Frame()
{
    return {.title = QString::fromUtf8(korvane::Calculator("concrete_mix").title),
            .heading = QStringLiteral("Détermination des quantités nécessaires\rpour faire du béton ou du mortier"),
            .resultAtStart = QStringLiteral("Remplissez les champs puis appuyez sur \"Calculer\"."),
            .clientWidth = 399, .panelWidth = 300, .image1Top = 32, .image2Top = 162,
            .shapeResultTop = 158, .shapeResultHeight = 83, .buttonRowTop = 251};
}

}  // namespace concrete_mix
