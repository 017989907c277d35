// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tiny movies the launcher's tests play, on a 200 x 150 px stage.
#pragma once

#include <string_view>
#include <vector>

#include "menu/tools/swf_encoder.h"

namespace swf {

// One frame: a coloured rectangle, so a screenshot shows the movie ran, and a frame script that
// opens each address in the window target (getURL) in turn. A movie that stops (repeat false)
// has that one frame; a repeating one has a second, empty frame and loops, running the script
// again every second frame for as long as it plays.
Bytes BuildGetUrlMovie(const std::vector<std::string_view>& urls, std::string_view target, bool repeat);

// One frame (stopped) holding a single button; releasing the mouse over it sends
// fscommand(command, args). Like the menu, the frame script sends fscommand("showmenu",
// "false") first.
Bytes BuildButtonMovie(std::string_view command, std::string_view args);

// Buttons as screen readers are told of them. Frame 1 (stopped) holds four 90 x 30 px buttons:
// "Texte modifiable" at (5, 5), captioned by an edit text, sending fscommand(command, "");
// "Texte statique" at (105, 5), captioned by a static text in a font of its own; one without
// text at (5, 45); and "Suivant" at (105, 45), which plays on to frame 2. Frame 2 (stopped)
// removes "Suivant" and adds "Ajouté" at (5, 90), which sends fscommand(command, "ajouté").
Bytes BuildButtonsMovie(std::string_view command);

// The addresses of a blank-separated list, in order.
std::vector<std::string_view> SplitAddresses(std::string_view urls);

}  // namespace swf
