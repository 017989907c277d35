// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The wallpaper calculator's row of the table of all the calculator windows.
#pragma once

#include "wallpaper_rolls/Unit1.h"
#include "tests/support/calculator_window.h"

namespace wallpaper_rolls {

// Pairs a factory for TForm1 with the values its window should show; program and title come from
// the given row, while the literals repeat those in TForm1's constructor and Frame(), so a change
// there must be made here too.
inline korvane_test::Window TestWindow(const korvane::CalculatorRow& row)
{
    // The roll fields have nullptr for a label because TForm1 names them through NameField, their
    // row's labels describing the pair. In the height, 54 + 245 + 26 + 6 = 331, 245 is Frame()'s
    // buttonRowTop.
    return {.program = row.program,
            .create = korvane_test::Make<TForm1>(),
            .fields = {{"EditLongMur", "Label1", "Longueur des murs à couvrir :"},
                       {"EditHautMur", "Label3", "Hauteur des murs à couvrir :"},
                       {"_EditRaccords", "Label4", "Largeur des raccords (facultatif) :"},
                       {"EditLongR", nullptr, "Longueur d'un rouleau"},
                       {"EditLargR", nullptr, "Largeur d'un rouleau"}},
            .title = row.title,
            .heading = "Détermination du nombre de\rrouleaux de papier peint",
            .size = QSize(404, 54 + 245 + 26 + 6),
            .panelWidth = 313,
            .resultAtStart = korvane_test::kSpacedResult,
            .tabOrder = {"EditLongMur", "EditHautMur", "_EditRaccords", "EditLongR", "EditLargR", "Button1", "BtnPrint",
                         "BtnQuit"}};
}

}  // namespace wallpaper_rolls
