// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The suite's menu movie: its layout and its colours, the part a designer changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "menu/tools/swf_encoder.h"

namespace swf {

struct MenuItem {
    std::string label;
    std::string command;
};

// Whether that many calculator buttons (the items but the last) fit the grid: ten at most.
bool MenuLayoutFits(int calculators);

// The menu: the title as a heading, then one button per item, in the items' order; releasing
// the mouse over a button sends fscommand(command, ""). The last item is the way out.
Bytes BuildMenuMovie(std::string_view title, const std::vector<MenuItem>& items);

}  // namespace swf
