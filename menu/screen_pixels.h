// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a rectangle is on the screen in device pixels. Qt's accessibility bridge (Qt 6.4) hands
// the bus the logical pixels its interfaces give; on a scaled screen a screen reader (a
// magnifier following the focus, mouse review) would then look beside the object. The launcher's
// own interfaces (its window, the movie's buttons) give device pixels.
#pragma once

#include <QAccessible>
#include <QLatin1String>
#include <QRect>
#include <QScreen>
#include <QWindow>

namespace menu {

// rect, in global logical pixels, in device pixels of the screen window is on: scaled from the
// screen's top-left corner, which is the same in both.
inline QRect DevicePixels(const QRect& rect, const QWindow* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen || rect.isNull())
        return rect;
    const qreal ratio = screen->devicePixelRatio();
    const QPointF origin = screen->geometry().topLeft();
    const QPointF topLeft = origin + (QPointF(rect.topLeft()) - origin) * ratio;
    return QRectF(topLeft, QSizeF(rect.size()) * ratio).toRect();
}

// Has screen readers see every widget of class Widget through an Accessible(Widget*) interface;
// the factory is installed once, by the first widget made.
template <class Widget, class Accessible>
void InstallAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (className == QLatin1String(Widget::staticMetaObject.className()))
                return new Accessible(static_cast<Widget*>(object));
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace menu
