// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A row of the table of all the calculator windows (tests/calculator_windows_test.cpp): what a
// window must be at start. Each calculator's folder gives its rows (tests/calculator_window.h,
// TestWindow), from its row of calculators.txt; the build gathers them all
// (generated/calculator_windows.h).
#pragma once

#include <QSize>

#include <functional>
#include <memory>
#include <vector>

#include "calcframe/Unit1_Inter_1b.h"
#include "generated/calculators.h"

namespace korvane_test {

struct FieldName {
    const char* field;
    // The label on the field's row that names it, or nullptr when the window names the field
    // itself (a row whose labels name a pair of fields).
    const char* label;
    const char* name;
};

struct Window {
    const char* program;
    std::function<std::unique_ptr<calcframe::TForm1>()> create;
    std::vector<FieldName> fields;
    // The window at start: its title (also the application's), its heading, its size and the
    // width of its panel, the result text and the calculate button's caption ("Calculer" unless
    // the window says otherwise).
    const char* title;
    const char* heading;
    QSize size;
    int panelWidth;
    const char* resultAtStart;
    const char* button1 = "Calculer";
    // The controls the Tab key goes through, in order, from the first field to the last control.
    std::vector<const char*> tabOrder;
};

template <class Form, class... Args>
std::function<std::unique_ptr<calcframe::TForm1>()> Make(Args... args)
{
    return [=] { return std::make_unique<Form>(args...); };
}

// The two texts most windows' result panels start with.
inline const char* const kShortResult = "Remplissez les champs puis appuyez sur \"Calculer\".";
inline const char* const kSpacedResult = "Remplissez les champs puis appuyez sur \"Calculer\". ";

}  // namespace korvane_test
