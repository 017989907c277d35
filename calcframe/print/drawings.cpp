// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/print/drawings.h"

#include <QPainter>
#include <QRectF>
#include <QString>
#include <QSvgRenderer>

namespace calcframe {

bool DrawDrawing(QPainter& painter, const QString& file, const QRectF& bounds)
{
    QSvgRenderer drawing(file);
    if (!drawing.isValid())
        return false;
    drawing.render(&painter, bounds);
    return true;
}

}  // namespace calcframe
