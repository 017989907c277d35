// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "paint/Unit1.h"

#include "calcframe/application.h"
#include "calcframe/core/entry_fields.h"
#include "generated/calculators.h"

namespace paint {

std::int32_t CoefSupport = 0;

namespace {

const char* const kTagProperty = "Tag";

}  // namespace

TForm1::TForm1(TVariant variant) : calcframe::TForm1(Frame(variant)), variant_(variant)
{
    const bool wall = variant == TVariant::Wall;
    // Without the openings row the ceiling's rows below it sit higher.
    const auto top = [wall](int wallTop, int ceilingTop) { return wall ? wallTop : ceilingTop; };

    // Boxes are created before what stands on them, so that they are drawn underneath.
    Bevel1 = AddBevel(QStringLiteral("Bevel1"), QRect(18, 2, 259, wall ? 96 : 55));

    // The surface row.
    Shape1 = AddBox(QStringLiteral("Shape1"), QRect(22, 6, 251, 22));
    Label1 = AddLabel(QStringLiteral("Label1"), QStringLiteral("Surface à peindre :"), QPoint(30, 10));
    // These rows draw their underlines a pixel left of the field and wider than it.
    EditSurf = AddField(QStringLiteral("EditSurf"), QStringLiteral("Shape5"), QPoint(216, 10), QRect(215, 23, 37, 1),
                        QStringLiteral("15"));
    Label6 = AddLabel(QStringLiteral("Label6"), QStringLiteral("m ²"), QPoint(255, 10));

    // The doors and windows row: a 0 may stand in it (a wall without openings).
    if (wall) {
        Shape8 = AddBox(QStringLiteral("Shape8"), QRect(22, 32, 251, 35));
        Label8 = AddWrappedLabel(QStringLiteral("Label8"),
                                 QStringLiteral("Surface des portes et fenêtres à ne pas couvrir :"),
                                 QRect(30, 36, 145, 26));
        _EditSurfMoins = AddField(QStringLiteral("_EditSurfMoins"), QStringLiteral("Shape9"), QPoint(216, 42),
                                  QRect(215, 55, 37, 1), QStringLiteral("2,5"));
        Label9 = AddLabel(QStringLiteral("Label9"), QStringLiteral("m ²"), QPoint(255, 42));
    }

    // The coats row.
    Shape3 = AddBox(QStringLiteral("Shape3"), QRect(22, top(72, 31), 251, 22));
    Label2 = AddWrappedLabel(QStringLiteral("Label2"), QStringLiteral("Nombre de couches à passer :"),
                             QRect(30, top(76, 35), 145, 13));
    // A change of the coats puts the start text back, not the longer reset text of the others.
    EditCouches = AddField(QStringLiteral("EditCouches"), QStringLiteral("Shape4"), QPoint(216, top(76, 35)),
                           QRect(215, top(89, 48), 26, 1), QStringLiteral("1"),
                           {.integer = true, .resetText = korvane::kShortResetText});

    // The support group.
    Bevel2 = AddBevel(QStringLiteral("Bevel2"), QRect(18, top(104, 64), 259, 108));
    Shape2 = AddBox(QStringLiteral("Shape2"), QRect(22, top(109, 69), 251, 99));
    Label4 = AddWrappedLabel(QStringLiteral("Label4"),
                             QStringLiteral("Sur quel type de support souhaitez-vous peindre :"),
                             QRect(30, top(113, 73), 235, 13));
    Choix5 = AddSupport(QStringLiteral("Choix5"), QStringLiteral("Plâtre"), QPoint(35, top(136, 96)), 1, true);
    Choix1 = AddSupport(QStringLiteral("Choix1"), QStringLiteral("Crépi / Brique"), QPoint(35, top(159, 119)), 2, false);
    Choix2 = AddSupport(QStringLiteral("Choix2"), QStringLiteral("Parpaing"), QPoint(155, top(159, 119)), 3, false);
    Choix3 = AddSupport(QStringLiteral("Choix3"), QStringLiteral("Papier peint"), QPoint(35, top(181, 141)), 2, false);
    Choix4 = AddSupport(QStringLiteral("Choix4"), QStringLiteral("Fibre de verre"), QPoint(155, top(181, 141)), 2, false);

    // The yield row, on its shaded box.
    Bevel3 = AddBevel(QStringLiteral("Bevel3"), QRect(18, top(218, 178), 259, 49));
    Shape6 = AddBox(QStringLiteral("Shape6"), QRect(22, top(222, 182), 251, 41));
    Label3 = AddLabel(QStringLiteral("Label3"), QStringLiteral("Rendement du pot de peinture :"), QPoint(30, top(226, 186)));
    EditRdt = AddField(QStringLiteral("EditRdt"), QStringLiteral("Shape7"), QPoint(192, top(226, 186)),
                       QRect(191, top(239, 199), 37, 1), QStringLiteral("10"));
    Label5 = AddLabel(QStringLiteral("Label5"), QStringLiteral("m ² / L"), QPoint(231, top(226, 186)));
    Label7 = AddLabel(QStringLiteral("Label7"), QStringLiteral("(Indiqué sur le pot de peinture)"),
                      QPoint(29, top(243, 203)));

    // Only the button that becomes chosen reports, however it was chosen (click, arrow key).
    for (QRadioButton* support : {Choix5, Choix1, Choix2, Choix3, Choix4}) {
        connect(support, &QRadioButton::toggled, this, [this, support](bool checked) {
            if (checked)
                calcframe::Guarded([this, support] { Choix5Click(support); });
        });
    }

    QList<QWidget*> order{EditSurf};
    if (wall)
        order << _EditSurfMoins;
    order << EditCouches << Choix5 << Choix1 << Choix2 << Choix3 << Choix4 << EditRdt;
    FinishCreate(order);
}

QRadioButton* TForm1::AddSupport(const QString& name, const QString& caption, const QPoint& at, std::int32_t tag,
                                 bool checked)
{
    QRadioButton* button = AddRadio(name, caption, QRect(at, QSize(110, 17)), checked);
    button->setProperty(kTagProperty, tag);
    return button;
}

std::int32_t TForm1::Tag(const QRadioButton* button)
{
    return button->property(kTagProperty).toInt();
}

void TForm1::FormCreateSetup()
{
    // The support the window starts with is plaster.
    CoefSupport = 1;
}

void TForm1::FormCreateShading()
{
    ShadeBox(Shape6, {EditRdt});
}

void TForm1::Button1Click()
{
    TPaintFields fields;
    fields.surface = EditSurf->Text();
    if (_EditSurfMoins)
        fields.openings = _EditSurfMoins->Text();
    fields.coats = EditCouches->Text();
    fields.yield = EditRdt->Text();
    SetResultText(PaintResultText(variant_, fields, CoefSupport));
}

void TForm1::Choix5Click(QRadioButton* sender)
{
    const std::int32_t t = Tag(sender);
    // Another support with the same factor needs the same paint: the answer shown stays true.
    if (t != CoefSupport) {
        CoefSupport = t;
        SetResultText(QString::fromUtf8(korvane::kShortResetText));
    }
}

calcframe::TFrameSettings TForm1::Frame(TVariant variant)
{
    const QString resultAtStart = QString::fromUtf8(korvane::kShortResetText);
    if (variant == TVariant::Wall)
        return {.title = QString::fromUtf8(korvane::Calculator("wall_paint").title),
                .heading = QStringLiteral("Détermination de la quantité nécessaire\rde peinture pour un mur"),
                .resultAtStart = resultAtStart,
                .clientWidth = 396, .panelWidth = 300, .image1Top = 80, .image2Top = 250,
                .shapeResultTop = 281, .shapeResultHeight = 37, .buttonRowTop = 328};
    return {.title = QString::fromUtf8(korvane::Calculator("ceiling_paint").title),
            .heading = QStringLiteral("Détermination de la quantité nécessaire\rde peinture pour un plafond"),
            .resultAtStart = resultAtStart,
            .clientWidth = 395, .panelWidth = 300, .image1Top = 64, .image2Top = 218,
            .shapeResultTop = 241, .shapeResultHeight = 37, .buttonRowTop = 288};
}

}  // namespace paint
