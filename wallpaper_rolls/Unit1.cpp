// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wallpaper_rolls/Unit1.h"

#include "generated/calculators.h"
#include "wallpaper_rolls/wallpaper_calc.h"

namespace wallpaper_rolls {

TForm1::TForm1() : calcframe::TForm1(Frame())
{
    // Boxes and bevels first, so that the labels and fields lie on top of them.
    Shape1 = AddBox(QStringLiteral("Shape1"), QRect(22, 6, 251, 22));
    Shape2 = AddBox(QStringLiteral("Shape2"), QRect(22, 37, 251, 22));
    Shape3 = AddBox(QStringLiteral("Shape3"), QRect(22, 79, 251, 22));
    Shape4 = AddBox(QStringLiteral("Shape4"), QRect(22, 127, 251, 38));
    Bevel1 = AddBevel(QStringLiteral("Bevel1"), QRect(18, 2, 259, 61));
    Bevel2 = AddBevel(QStringLiteral("Bevel2"), QRect(18, 75, 259, 94));

    // The walls.
    Label1 = AddLabel(QStringLiteral("Label1"), QStringLiteral("Longueur des murs à couvrir :"), QPoint(30, 10));
    EditLongMur = AddLengthField(QStringLiteral("EditLongMur"), QStringLiteral("Shape5"), QPoint(216, 10),
                                 QStringLiteral("10"));
    Label6 = AddLabel(QStringLiteral("Label6"), QStringLiteral("m"), QPoint(255, 10));

    Label3 = AddLabel(QStringLiteral("Label3"), QStringLiteral("Hauteur des murs à couvrir :"), QPoint(30, 41));
    EditHautMur = AddLengthField(QStringLiteral("EditHautMur"), QStringLiteral("Shape6"), QPoint(216, 41),
                                 QStringLiteral("2,5"));
    Label8 = AddLabel(QStringLiteral("Label8"), QStringLiteral("m"), QPoint(255, 41));

    // What every strip gets on top of the wall height.
    Label4 = AddLabel(QStringLiteral("Label4"), QStringLiteral("Largeur des raccords (facultatif) :"), QPoint(30, 83));
    _EditRaccords = AddLengthField(QStringLiteral("_EditRaccords"), QStringLiteral("Shape7"), QPoint(216, 83),
                                   QStringLiteral("0"));
    Label9 = AddLabel(QStringLiteral("Label9"), QStringLiteral("m"), QPoint(255, 83));
    Label16 = AddLabel(QStringLiteral("Label16"), QStringLiteral("Largeur des arasements : 0.06 m"), QPoint(30, 106));

    // The rolls: length, then width, on one shaded row.
    Label2 = AddLabel(QStringLiteral("Label2"), QStringLiteral("Dimensions des rouleaux"), QPoint(30, 131));
    Label15 = AddLabel(QStringLiteral("Label15"), QStringLiteral("  (Longueur x Hauteur) :"), QPoint(30, 147));
    EditLongR = AddLengthField(QStringLiteral("EditLongR"), QStringLiteral("Shape8"), QPoint(151, 147),
                               QStringLiteral("10"));
    Label11 = AddLabel(QStringLiteral("Label11"), QStringLiteral("m  x"), QPoint(190, 147));
    // The roll width starts with its decimal-mark flag set: deleting its comma leaves the whole
    // part, 0, instead of joining the decimals onto it.
    EditLargR = AddLengthField(QStringLiteral("EditLargR"), QStringLiteral("Shape9"), QPoint(216, 147),
                               QStringLiteral("0,53"), true);
    Label7 = AddLabel(QStringLiteral("Label7"), QStringLiteral("m"), QPoint(255, 147));
    // The row's labels name the pair ("(Longueur x Hauteur) :", "m  x"), not each field.
    NameField(EditLongR, QStringLiteral("Longueur d'un rouleau"), QStringLiteral("m"), Label15);
    NameField(EditLargR, QStringLiteral("Largeur d'un rouleau"), QStringLiteral("m"), Label2);

    FinishCreate({EditLongMur, EditHautMur, _EditRaccords, EditLongR, EditLargR});
}

calcframe::TEdit* TForm1::AddLengthField(const QString& name, const QString& underlineName, const QPoint& at,
                                         const QString& text, bool decimalMarkAtStart)
{
    // This window's underlines reach a little past the field.
    return AddField(name, underlineName, at, QRect(at.x(), at.y() + 13, 37, 1), text,
                    {.decimalMarkAtStart = decimalMarkAtStart});
}

void TForm1::FormCreateShading()
{
    ShadeBox(Shape4, {EditLongR, EditLargR});
}

void TForm1::Button1Click()
{
    const TWallpaperTexts texts{EditLongMur->text().toStdString(), EditHautMur->text().toStdString(),
                                _EditRaccords->text().toStdString(), EditLongR->text().toStdString(),
                                EditLargR->text().toStdString()};
    // An error leaves the result panel as it was: nothing is written before the text is whole.
    SetResultText(WallpaperResultText(texts));
}

calcframe::TFrameSettings TForm1::Frame()
{
    return {.title = QString::fromUtf8(korvane::Calculator("wallpaper_rolls").title),
            .heading = QStringLiteral("Détermination du nombre de\rrouleaux de papier peint"),
            .resultAtStart = QStringLiteral("Remplissez les champs puis appuyez sur \"Calculer\". "),
            .clientWidth = 404, .panelWidth = 313, .image1Top = 40, .image2Top = 178,
            .shapeResultTop = 182, .shapeResultHeight = 52, .buttonRowTop = 245};
}

}  // namespace wallpaper_rolls
