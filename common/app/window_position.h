// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the programs' windows open.
#pragma once

class QWidget;

namespace korvane {

// Places a window in the centre of its screen, its frame included as far as the window system
// has told it. Without a screen (a platform that has none) the window stays where it is.
void CentreOnScreen(QWidget* window);

}  // namespace korvane
