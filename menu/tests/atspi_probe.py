#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads and drives the launcher through the accessibility bus, as a screen reader does, for the
launcher's whole-program tests (menu_e2e_test.cpp). Runs on the session bus and display of its
environment, which the test started for itself; says what it found as one JSON object on
standard output, or why it could not on standard error with exit code 1.

  atspi_probe.py enable
      Waits for the accessibility bus's launcher on the session bus, then says a screen reader
      runs (ScreenReaderEnabled, or IsEnabled where the bus has no other), as a screen reader
      does when it starts.
  atspi_probe.py tree CAPTION NAME...
      Waits until the application with a frame named CAPTION shows, as focusable push buttons,
      exactly the buttons NAME... in that order; gives the application's windows, the frame's
      extents, every push button with its extents, state and actions.
  atspi_probe.py tree-focused CAPTION NAME...
      The same, once the first of those buttons also has the focus.
  atspi_probe.py press NAME
      Does the action "Press" of the focusable push button NAME.
  atspi_probe.py tab CAPTION COUNT [back]
      Presses Tab (with back, Shift+Tab) COUNT times, each once the focus event of a push button
      for the one before has come; gives every focus event in order (a push button by its name,
      anything else by its role and name), and the names of the push buttons among them that are
      not the buttons the frame named CAPTION shows (strays).

Every wait is bounded (two minutes): a loaded machine is slow, never this slow.
"""

import json
import os
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

# The calculators' accessibility test's module: the same waits and the same switches.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
import atspi_session  # noqa: E402

TIMEOUT = 120.0
XK_TAB = 0xFF09
XK_ISO_LEFT_TAB = 0xFE20  # Shift+Tab: the accessibility registry adds the Shift it needs


def fail(why):
    print(why, file=sys.stderr)
    sys.exit(1)


def run_until(done, what):
    """Runs the main loop until done() holds; fails after TIMEOUT."""
    try:
        atspi_session.wait_until(done, TIMEOUT, what)
    except atspi_session.SessionError as error:
        fail(str(error))


def extents(accessible):
    box = accessible.get_extents(Atspi.CoordType.SCREEN)
    return {"x": box.x, "y": box.y, "width": box.width, "height": box.height}


def descendants(accessible):
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def states(accessible):
    state = accessible.get_state_set()
    return [name for name in ("focusable", "focused", "showing") if state.contains(getattr(Atspi.StateType, name.upper()))]


def is_button(accessible):
    # By the role itself: its name changed from "push button" to "button" (at-spi 2.56).
    return accessible.get_role() == Atspi.Role.PUSH_BUTTON


def movie_buttons(frame):
    return [b for b in descendants(frame) if is_button(b) and "focusable" in states(b)]


def find_frame(caption):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is None:
            continue
        for j in range(application.get_child_count()):
            window = application.get_child_at_index(j)
            if window is not None and window.get_name() == caption and window.get_role() == Atspi.Role.FRAME:
                return application, window
    return None, None


def enable():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    try:
        atspi_session.wait_for_bus_launcher(bus, TIMEOUT)
    except atspi_session.SessionError as error:
        fail(str(error))
    atspi_session.say_a_screen_reader_runs(bus, TIMEOUT)
    return {}


def tree(caption, names, first_focused=False):
    found = {}

    def ready():
        # The page replaces its buttons when the movie's frame changes: one may go while it is
        # being asked about. The tree is then read again on the next turn.
        try:
            application, frame = find_frame(caption)
            if frame is None:
                return False
            buttons = movie_buttons(frame)
            if [b.get_name() for b in buttons] != names:
                return False
            # The first button takes the focus once the window is active, which may come after
            # the buttons are there: a tree read in between would show no focus yet.
            if first_focused and "focused" not in states(buttons[0]):
                return False
        except GLib.Error:
            return False
        found["application"] = application
        found["frame"] = frame
        return True

    run_until(ready, "a frame %r showing the buttons %r" % (caption, names))
    application, frame = found["application"], found["frame"]
    windows = [[application.get_child_at_index(i).get_role_name(), application.get_child_at_index(i).get_name()]
               for i in range(application.get_child_count())]
    buttons = []
    for b in descendants(frame):
        if not is_button(b):
            continue
        buttons.append({"name": b.get_name(), "extents": extents(b), "states": states(b),
                        "actions": [b.get_action_name(i) for i in range(b.get_n_actions())]})
    return {"windows": windows, "frame": extents(frame), "buttons": buttons}


def press(name):
    desktop = Atspi.get_desktop(0)
    for button in descendants(desktop):
        if is_button(button) and button.get_name() == name and "focusable" in states(button):
            actions = [button.get_action_name(i) for i in range(button.get_n_actions())]
            if "Press" not in actions:
                fail("%r has no action Press, only %r" % (name, actions))
            button.do_action(actions.index("Press"))
            return {}
    fail("no focusable push button %r" % name)


def tab(caption, count, back):
    focused = []
    buttons = []

    def on_focus(event):
        # Every object that says it took the focus: one push button for each Tab, and nothing else.
        if event.detail1 != 1:
            return
        if is_button(event.source):
            focused.append(event.source.get_name())
            buttons.append(event.source)
        else:
            focused.append("%s %r" % (event.source.get_role_name(), event.source.get_name()))

    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    key = XK_ISO_LEFT_TAB if back else XK_TAB
    for n in range(count):
        Atspi.generate_keyboard_event(key, None, Atspi.KeySynthType.PRESSRELEASE | Atspi.KeySynthType.SYM)
        run_until(lambda: len(buttons) > n, "the focus event of Tab number %d" % (n + 1))
    listener.deregister("object:state-changed:focused")
    # Each button that took the focus is one of the frame's own, the one a reader finds there.
    frame = find_frame(caption)[1]
    in_tree = movie_buttons(frame) if frame is not None else []
    strays = [b.get_name() for b in buttons if all(b != t for t in in_tree)]
    return {"focused": focused, "strays": strays}
def main(argv):
    if len(argv) >= 2 and argv[1] == "enable":
        result = enable()
    elif len(argv) >= 3 and argv[1] == "tree":
        result = tree(argv[2], argv[3:])
    elif len(argv) >= 4 and argv[1] == "tree-focused":
        result = tree(argv[2], argv[3:], first_focused=True)
    elif len(argv) == 3 and argv[1] == "press":
        result = press(argv[2])
    elif len(argv) in (4, 5) and argv[1] == "tab" and argv[4:] in ([], ["back"]):
        result = tab(argv[2], int(argv[3]), argv[4:] == ["back"])
    else:
        fail(__doc__)
    print(json.dumps(result, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv)
