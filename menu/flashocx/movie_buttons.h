// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The movie's buttons for screen readers and the keyboard. The engine draws a movie on a canvas,
// which says nothing to a screen reader. The control finds the buttons in the movie's file
// (menu/core/movie.h); the player page lays transparent buttons of its own over them
// (player.html), which take Tab, Shift+Tab, Enter and Space, show the movie's yellow focus ring
// and press the movie where the button is drawn; and the control's view shows them on the
// desktop's accessibility bus as push buttons, named, placed, focused and pressed.
//
// The web engine's own bridge of a page to the bus is not used: this one (Qt 6.4) gives a
// page's button no press action, only "SetFocus", and it would show the engine's own parts of
// the page besides (its canvas, its hidden text field); Qt 6.8 has it on by default, and its
// document and the page's buttons then take the focus between the control's. It is kept off
// with the engine's switch --disable-renderer-accessibility and, since Qt 6.11 stopped heeding
// it, the engine's variable (engine.cpp), which also spares its upkeep; the view checks that the
// engine shows nothing of its own (CheckEngineShowsNothing, OnAccessibilityUpdate).
#pragma once

#include <QString>
#include <QWebEngineView>

class QAccessibleEvent;
class QAccessibleInterface;

#include <functional>
#include <vector>

#include "menu/core/movie.h"

namespace flashocx {

// The buttons as the player page takes them (korvaneButtons.setMovie): a JSON object
// { width, height, sets: [[{ name, x, y, width, height }]], frames: [set], frameCommands } in
// stage pixels; frameCommands when the movie played says which frame it reached (see
// menu::MovieWithFrameCommands). "" when the movie shows no button.
QString MovieButtonsJson(const menu::MovieButtons& buttons, bool frameCommands);

// The web engine renders the view through a window of its own that is never shown, titled
// "Offscreen"; screen readers would list it beside the program's windows. Made a popup, which
// they do not list. Called once the view shows its page.
void HideEngineWindows();

// The web view of the player, with the movie's buttons as its accessible children.
class PlayerView : public QWebEngineView {
    Q_OBJECT
public:
    PlayerView();
    ~PlayerView() override;

    // The movie about to play; its buttons are shown once the page says which set is on stage.
    void SetMovie(const menu::MovieButtons& buttons);
    // Said by the page: the set of buttons now on the stage, the button that has the focus.
    void SetShown(int set);
    void SetFocused(int index);

    // Asks the page to press, or to focus, a button of the set shown.
    std::function<void(const QString& script)> runScript;
    void Press(int index);
    void Focus(int index);

    int Count() const { return int(Shown().size()); }
    const menu::MovieButton& Button(int index) const { return Shown()[std::size_t(index)]; }
    int Focused() const { return focused_; }
    // Whether the window's keyboard focus is in the view.
    bool FocusInside() const;
    // Where a button is drawn, in global logical pixels: the stage scaled to fit the view and
    // centred, as the engine draws it.
    QRect GlobalRect(int index) const;
    // The accessible interface of a button; created with the set shown, gone with it.
    QAccessibleInterface* Interface(int index) const;

private:
    const std::vector<menu::MovieButton>& Shown() const;
    // Once the page shows: a line on the log when the engine shows its own document to screen
    // readers after all (a version where the switch and variable no longer keep it off). Told
    // too of every focus the screen reader hears (see movie_buttons.cpp), for the engine's
    // objects that hang under the view without being among its children.
    void CheckEngineShowsNothing();
    static void OnAccessibilityUpdate(QAccessibleEvent* event);
    void DropInterfaces();
    // Tells the screen reader where the focus is, when it is in this view.
    void SayFocus();

    menu::MovieButtons movie_;
    int shown_ = -1;
    int focused_ = -1;
    std::vector<QAccessibleInterface*> interfaces_;
    bool engineChecked_ = false;
};

}  // namespace flashocx
