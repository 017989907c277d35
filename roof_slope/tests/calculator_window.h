// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The slope converter's row of the table of all the calculator windows.
#pragma once

#include "roof_slope/Unit1.h"
#include "tests/support/calculator_window.h"

namespace roof_slope {

inline korvane_test::Window TestWindow(const korvane::CalculatorRow& row)
{
    return {.program = row.program,
            .create = korvane_test::Make<TForm1>(),
            .fields = {{"_EditDeg", "Label4", "Pente du toit en degrés :"},
                       {"_EditPourc", "Label1", "Pente du toit en poucentage :"}},
            .title = row.title,
            .heading = "Conversion Degrés / Pourcents\rd'une pente de toit",
            .size = QSize(404, 299),
            .panelWidth = 313,
            .resultAtStart = "Donnez la pente du toit dans la mesure que vous connaissez puis appuyez sur \"Convertir\". ",
            .button1 = "Convertir",
            // The two modes come last. The disabled percent field is in the chain although Tab passes
            // it by for now.
            .tabOrder = {"_EditDeg", "_EditPourc", "Button1", "BtnPrint", "BtnQuit", "DegBtn", "PourcBtn"}};
}

}  // namespace roof_slope
