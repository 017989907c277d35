// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows' built-in pictures.
#pragma once

#include <QPixmap>
#include <QString>

namespace calcframe {

// The picture of a resource ":/assets/name.png". A picture the window shows at every start is
// built in as its pixels (":/assets/name.pixels", made when building): reading it costs a copy,
// where decoding the PNG first looks through every picture format plugin. Any other is read as
// the PNG it is.
QPixmap BuiltInPicture(const QString& png);

}  // namespace calcframe
