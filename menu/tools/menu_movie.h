// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The suite's menu movie, laid out and coloured as the menu's look says (menu/core/menu_look.h).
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

// The menu: the title as a heading, then one button per item, in the items' order; releasing
// the mouse over a button sends fscommand(command, ""). The last item is the way out.
Bytes BuildMenuMovie(std::string_view title, const std::vector<MenuItem>& items);

}  // namespace swf
