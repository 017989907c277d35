// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tile calculator's row of the table of all the calculator windows.
#pragma once

#include "floor_tiles/Unit1.h"
#include "tests/support/calculator_window.h"

namespace floor_tiles {

inline korvane_test::Window TestWindow(const korvane::CalculatorRow& row)
{
    return {.program = row.program,
            .create = korvane_test::Make<TForm1>(),
            .fields = {{"EditSurf", "Label1", "Surface à couvrir :"},
                       {"EditLongDalle", "Label4", "Longueur d'un carreau"},
                       {"EditLargDalle", "Label3", "Largeur d'un carreau :"},
                       {"EditDallesPaquet", "Label2", "Nombre de carreaux par paquet :"}},
            .title = row.title,
            .heading = "Détermination du nombre de\rpaquets de carreaux",
            .size = QSize(404, 299),
            .panelWidth = 313,
            .resultAtStart = korvane_test::kSpacedResult,
            .tabOrder = {"EditSurf", "EditLongDalle", "EditLargDalle", "EditDallesPaquet", "Button1", "BtnPrint",
                         "BtnQuit"}};
}

}  // namespace floor_tiles
