// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Window titles exactly as the windows' captions say. Qt's X11 window titles fill an empty caption
// with the program's name: here an empty caption gives an empty title bar.
#pragma once

#include <QString>

class QObject;
class QWidget;

namespace korvane {

// Keeps every top-level window's title exactly its caption from now on. Call once, after the
// application object exists.
void KeepExactWindowTitles();

// The title the window system has for the window (its _NET_WM_NAME on X11), or its caption on
// platforms that keep none apart.
QString SystemWindowTitle(QWidget* window);

}  // namespace korvane
