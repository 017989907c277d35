// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows' built-in pictures.
#pragma once

#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

namespace calcframe {

// The picture of a resource ":/assets/name.png". A picture the window shows at every start is
// built in as its pixels (":/assets/name.pixels", made when building): reading it costs a copy,
// where decoding the PNG first looks through every picture format plugin. Any other is read as
// the PNG it is.
QPixmap BuiltInPicture(const QString& png);

// Draws the SVG drawing in file (a resource ":/assets/name.svg") onto painter, filling bounds; false
// when the drawing cannot be read. Only the printed page draws the pictures from their drawings, so
// the SVG library comes with the print system (the print module offers this) and a window that is
// never printed does not load it.
using TDrawingRenderer = bool (*)(QPainter& painter, const QString& file, const QRectF& bounds);

}  // namespace calcframe
