// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How the calculator windows show themselves to screen readers beyond what Qt's widgets say: the
// result panel as a read-only text that has every result asked for spoken, each group of radio
// buttons as one panel named by its question, whose buttons are its members.
#pragma once

#include <QAccessibleInterface>
#include <QObject>
#include <QString>

namespace calcframe {

// The screen-reader side of the frame's own widgets (result panel, radio groups); nullptr for any
// other object. For the application's accessibility factory.
QAccessibleInterface* FrameAccessible(const QString& key, QObject* object);

// Tells screen readers that the result panel now shows `after` in place of `before`, whoever
// wrote it (a result, a field's reset), the same text again included.
void TellResultChanged(QObject* panel, const QString& before, const QString& after);

// Has screen readers speak the result panel's text, wherever the focus is: for every result asked
// for, the same text again included, since the user asked and must hear the answer. Not for a
// reset text, which a change of a field puts there as the user types.
void AnnounceResult(QObject* panel);

// Makes the buttons of each radio group members of it for screen readers, once the desktop's
// accessibility bus is in use (now or later). Call once, after the QApplication exists.
void ExposeRadioGroupMembers();

}  // namespace calcframe
