// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The two paint calculators' rows of the table of all the calculator windows: they differ by
// the openings' row, on the wall only.
#pragma once

#include <string_view>

#include "paint/Unit1.h"
#include "tests/support/calculator_window.h"

namespace paint {

inline korvane_test::Window TestWindow(const korvane::CalculatorRow& row)
{
    const bool wall = std::string_view(row.program) == "wall_paint";
    std::vector<korvane_test::FieldName> fields{
        {"EditSurf", "Label1", "Surface à peindre :"},
        {"EditCouches", "Label2", "Nombre de couches à passer :"},
        {"EditRdt", "Label3", "Rendement du pot de peinture :"},
    };
    if (wall)
        fields.push_back({"_EditSurfMoins", "Label8", "Surface des portes et fenêtres à ne pas couvrir :"});
    // Tab order: the fields and supports top to bottom, then the three buttons.
    std::vector<const char*> tabOrder{"EditSurf"};
    if (wall)
        tabOrder.push_back("_EditSurfMoins");
    for (const char* name : {"EditCouches", "Choix5", "Choix1", "Choix2", "Choix3", "Choix4", "EditRdt", "Button1",
                             "BtnPrint", "BtnQuit"})
        tabOrder.push_back(name);
    return {.program = row.program,
            .create = korvane_test::Make<TForm1>(wall ? TVariant::Wall : TVariant::Ceiling),
            .fields = fields,
            .title = row.title,
            .heading = wall ? "Détermination de la quantité nécessaire\rde peinture pour un mur"
                            : "Détermination de la quantité nécessaire\rde peinture pour un plafond",
            .size = wall ? QSize(396, 414) : QSize(395, 374),
            .panelWidth = 300,
            .resultAtStart = korvane_test::kShortResult,
            .tabOrder = tabOrder};
}

}  // namespace paint
