// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "floor_tiles/Unit1.h"

#include "floor_tiles/tiles_calc.h"
#include "generated/calculators.h"

namespace floor_tiles {

TForm1::TForm1() : calcframe::TForm1(Frame())
{
    // The surface row.
    Bevel1 = AddBevel(QStringLiteral("Bevel1"), QRect(18, 2, 259, 30));
    Shape1 = AddBox(QStringLiteral("Shape1"), QRect(22, 6, 251, 22));
    Label1 = AddLabel(QStringLiteral("Label1"), QStringLiteral("Surface à couvrir :"), QPoint(30, 10));
    // The field lines of this window start one pixel left of their field and run past its end.
    EditSurf = AddField(QStringLiteral("EditSurf"), QStringLiteral("Shape5"), QPoint(216, 10), QRect(215, 23, 37, 1),
                        QStringLiteral("10"));
    Label6 = AddLabel(QStringLiteral("Label6"), QStringLiteral("m ²"), QPoint(255, 10));

    // The tile: its length, its width and how many come in a pack.
    Bevel2 = AddBevel(QStringLiteral("Bevel2"), QRect(18, 40, 259, 94));
    Shape2 = AddBox(QStringLiteral("Shape2"), QRect(22, 45, 251, 22));
    Label4 = AddLabel(QStringLiteral("Label4"), QStringLiteral("Longueur d'un carreau"), QPoint(30, 49));
    EditLongDalle = AddField(QStringLiteral("EditLongDalle"), QStringLiteral("Shape6"), QPoint(216, 49),
                             QRect(215, 62, 37, 1), QStringLiteral("0,5"));
    Label8 = AddLabel(QStringLiteral("Label8"), QStringLiteral("m"), QPoint(255, 49));

    Shape3 = AddBox(QStringLiteral("Shape3"), QRect(22, 71, 251, 22));
    Label3 = AddLabel(QStringLiteral("Label3"), QStringLiteral("Largeur d'un carreau :"), QPoint(30, 75));
    EditLargDalle = AddField(QStringLiteral("EditLargDalle"), QStringLiteral("Shape7"), QPoint(216, 75),
                             QRect(215, 88, 37, 1), QStringLiteral("0,25"));
    Label9 = AddLabel(QStringLiteral("Label9"), QStringLiteral("m"), QPoint(255, 75));

    Shape4 = AddBox(QStringLiteral("Shape4"), QRect(22, 103, 251, 26));
    Label2 = AddLabel(QStringLiteral("Label2"), QStringLiteral("Nombre de carreaux par paquet :"), QPoint(30, 107));
    EditDallesPaquet = AddField(QStringLiteral("EditDallesPaquet"), QStringLiteral("Shape8"), QPoint(216, 107),
                                QRect(215, 120, 26, 1), QStringLiteral("10"), {.integer = true});

    FinishCreate({EditSurf, EditLongDalle, EditLargDalle, EditDallesPaquet});
}

void TForm1::FormCreateShading()
{
    ShadeBox(Shape4, {EditDallesPaquet});
}

void TForm1::Button1Click()
{
    // Both counts are formed before the result text changes: an error leaves it as it was.
    SetResultText(TilesResultText({EditSurf->Text(), EditLongDalle->Text(), EditLargDalle->Text(),
                                   EditDallesPaquet->Text()}));
}

calcframe::TFrameSettings TForm1::Frame()
{
    return {.title = QString::fromUtf8(korvane::Calculator("floor_tiles").title),
            .heading = QStringLiteral("Détermination du nombre de\rpaquets de carreaux"),
            .resultAtStart = QStringLiteral("Remplissez les champs puis appuyez sur \"Calculer\". "),
            .clientWidth = 404, .panelWidth = 313, .image1Top = 32, .image2Top = 162,
            .shapeResultTop = 150, .shapeResultHeight = 51, .buttonRowTop = 213};
}

}  // namespace floor_tiles
