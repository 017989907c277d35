// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The print module's drawing of the pictures for the page, from their SVG drawings. It lives in
// the module so that only a program that prints loads the SVG library.
#pragma once

class QPainter;
class QRectF;
class QString;

namespace calcframe {

// A TDrawingRenderer: draws the SVG drawing in file onto painter, filling bounds; false when the
// drawing cannot be read.
bool DrawDrawing(QPainter& painter, const QString& file, const QRectF& bounds);

}  // namespace calcframe
