// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The concrete calculator's row of the table of all the calculator windows.
#pragma once

#include "concrete_mix/Unit1.h"
#include "tests/support/calculator_window.h"

namespace concrete_mix {

inline korvane_test::Window TestWindow(const korvane::CalculatorRow& row)
{
    return {.program = row.program,
            .create = korvane_test::Make<TForm1>(),
            .fields = {{"EditVol", "Label1", "Combien de m3 souhaitez-vous faire ?"}},
            .title = row.title,
            .heading = "Détermination des quantités nécessaires\rpour faire du béton ou du mortier",
            .size = QSize(399, 337),
            .panelWidth = 300,
            .resultAtStart = korvane_test::kShortResult,
            .tabOrder = {"EditVol", "Beton1", "Beton2", "Mortier1", "Button1", "BtnPrint", "BtnQuit"}};
}

}  // namespace concrete_mix
