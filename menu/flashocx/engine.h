// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The web engine the control plays movies in: where the control's files lie, and how the engine
// is started for a player of one local movie.
#pragma once

#include <QLoggingCategory>
#include <QString>

class QWebEngineProfile;

namespace flashocx {

Q_DECLARE_LOGGING_CATEGORY(lcFlash)

// The folder the control library was loaded from, ending in "/": its player page and the
// engine's files lie there.
QString LibraryFolder();

// The environment the engine's processes start with (see engine.cpp), lent until
// HandBackEnvironment(): once the page's process runs, or when no page will. Each does nothing
// when the environment is already lent, or already handed back.
void LendEnvironment();
void HandBackEnvironment();

// A new profile for a player page, off the record. Before the first one, sets the engine's
// switches and registers the player's address scheme.
QWebEngineProfile* NewProfile();

}  // namespace flashocx
