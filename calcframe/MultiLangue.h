// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The multi-language component every calculator window carries, created last with the window:
// when a language is selected it puts the texts of that language into the window and the
// controls it owns, from the translation lines the program read at start (multilangue.h).
//
// What a key's last part addresses on each kind of control:
// - "Caption": the text of a label, button, radio button, check box or entry field (setting an
//   entry field's text runs its change handling), the title of a group box;
// - "Hint": the tooltip of any control;
// - "MCaption", "MHint": the text and the status tip of a menu action (or the title and status
//   tip of a menu);
// - "M n": line n of a multi-line text box, "C n": item n of a combo box, "L n": item n of a
//   list box; these lists grow with empty entries up to n;
// - "R n": the caption of the n-th radio button of a group box, "T n": the text of tab n of a
//   tab widget or tab bar; these only rename what exists, since a translation cannot add a choice
//   or a page: an n beyond them fails.
// A part that does not fit the control fails, and the line is reported.
#pragma once

#include <QObject>

namespace calcframe {

class TtovkML : public QObject {
    Q_OBJECT
public:
    // Translates the owner when a language is selected.
    explicit TtovkML(QObject* owner);
    ~TtovkML() override;
};

// Applies every translation line whose key names the owner's window to the owner and to the
// controls it owns, whatever widget holds them. A line that fails is reported as its number,
// "=" and the line (a long one cut short, korvane::ReportedLine), in a plain message box; the
// following lines are still applied.
void TranslateComponent(QObject* owner);

// Reads the program's language file (the program's path with ".lng") the first time it is
// called, and does nothing afterwards. A file that cannot be used is reported once in a plain
// message box and leaves the program untranslated. Call before the window is built.
void LoadProgramLanguage();

}  // namespace calcframe
