#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The calculators as a screen reader meets them, read through the accessibility bus.

Each program runs on a desktop of the test's own (atspi_session) and is read with pyatspi, over
one table of the windows: the result panel's whole text through the Text interface after the
calculate button is pressed through its action, a text-changed event for each press (twice with
the same values), the radio group as one panel named by its question with its buttons as members,
the labelled-by relation of every field, and the arrow keys going round every button of the group.
Then the Orca screen reader itself (orca_speech) runs on that desktop, and each result asked for by
a key press on the focused button, twice with the same values, must be among what it says.

Usage: calculators_accessibility_test.py SUITE_DIR CALCULATORS_PY (the table the build writes)
"""

import importlib.util
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_session  # noqa: E402
import orca_speech  # noqa: E402

# A loaded machine may be slow; nothing here waits for a fixed time.
TIMEOUT = 120.0

# program: what its window gives a screen reader, from its folder's tests/screen_reader.py (read
# by windows_of, for every row of the table of the calculators).
WINDOWS = {}


def windows_of(table):
    """Each calculator's window as a screen reader meets it, in the table's order: from its
    folder's WINDOWS, whose entry for the program holds the calculate button, the result after
    pressing it with the values at start, the radio group (question, buttons in order,
    descriptions of the buttons) or None, and each field's screen-reader name with the text of the
    label it is labelled by."""
    module_spec = importlib.util.spec_from_file_location("calculators", table)
    calculators = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(calculators)
    windows = {}
    for row in calculators.CALCULATORS:
        path = os.path.join(calculators.SOURCE_DIR, row["folder"], "tests", "screen_reader.py")
        module_spec = importlib.util.spec_from_file_location(row["folder"] + "_screen_reader", path)
        folder = importlib.util.module_from_spec(module_spec)
        module_spec.loader.exec_module(folder)
        windows[row["program"]] = folder.WINDOWS[row["program"]]
    return windows


# X key symbols.
KEY_LEFT = 0xFF51
KEY_UP = 0xFF52
KEY_RIGHT = 0xFF53
KEY_DOWN = 0xFF54
KEY_SPACE = 0x20


def one_line(text):
    return " ".join(text.split())


class CalculatorsForScreenReaders(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = atspi_session.AccessibilitySession()
        # Only now: pyatspi reads the accessibility bus of the desktop in place when it is loaded.
        import pyatspi

        cls.pyatspi = pyatspi
        cls.events = []

        def record(event):
            # What the event says is read at once: its source may be gone later.
            cls.events.append((event.type, event.source, event.detail1, event.any_data))

        cls.record = record
        # Listening before the programs start: they send only the events that someone hears.
        for kind in ("object:text-changed:insert", "object:state-changed:focused", "object:state-changed:checked",
                     "object:state-changed:showing", "object:announcement"):
            pyatspi.Registry.registerEventListener(record, kind)

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def start(self, program):
        process = self.session.start([os.path.join(SUITE_DIR, program)], program + ".log")
        self.running = process
        desktop = self.pyatspi.Registry.getDesktop(0)

        def frame():
            if process.poll() is not None:
                self.fail(f"{program} ended:\n" + self.session.log(program + ".log"))
            for app in desktop:
                if app is not None and app.name == program:
                    for child in app:
                        if child is not None and child.getRole() == self.pyatspi.ROLE_FRAME:
                            return child
            return None

        found = []
        atspi_session.wait_until(lambda: found.append(frame()) or found[-1] is not None, TIMEOUT, program)
        window = found[-1]
        # Clicked, the window becomes the active one (there is no window manager to make it so) and
        # gets the keyboard: a click on the heading, which does nothing else. The focus is then on
        # the first field, as the window opens with it there.
        # A click that comes before the window is on the screen is lost: the heading is clicked
        # again, which does no harm, until the window has the focus.
        P = self.pyatspi
        heading = next(child for child in window if child.getRole() == P.ROLE_LABEL)
        fields = self.find(window, lambda o: o.getRole() == P.ROLE_TEXT and o.getState().contains(P.STATE_EDITABLE))

        def active():
            return any(e[0].startswith("object:state-changed:focused") and e[2] == 1 and e[1] in fields
                       for e in self.events)

        deadline = time.monotonic() + TIMEOUT
        while not active():
            box = heading.queryComponent().getExtents(P.DESKTOP_COORDS)
            P.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, P.MOUSE_B1C)
            try:
                atspi_session.wait_until(active, min(5.0, max(0.0, deadline - time.monotonic())), program + " active")
            except atspi_session.SessionError:
                if time.monotonic() >= deadline:
                    raise
        return window

    def find(self, root, predicate):
        return self.pyatspi.findAllDescendants(root, predicate)

    def count_events(self, kind, source, detail1=None, data=None):
        return sum(1 for e in self.events if e[0].startswith(kind) and e[1] == source
                   and (detail1 is None or e[2] == detail1) and (data is None or e[3] == data))

    def wait_for_event(self, kind, source, count, what, detail1=None, data=None):
        atspi_session.wait_until(lambda: self.count_events(kind, source, detail1, data) >= count, TIMEOUT, what)

    def result_panel(self, frame):
        P = self.pyatspi
        # A notification, which screen readers speak when it is shown wherever the focus is, and a
        # read-only text, which they read whole.
        results = self.find(frame, lambda o: o.getRole() == P.ROLE_NOTIFICATION)
        self.assertEqual(len(results), 1, "one result panel")
        return results[0]

    def calculate_button(self, program, frame):
        P = self.pyatspi
        return self.find(frame, lambda o: o.getRole() == P.ROLE_PUSH_BUTTON and o.name == WINDOWS[program]["button"])[0]

    def check_result(self, program, frame, expected):
        P = self.pyatspi
        result = self.result_panel(frame)
        state = result.getState()
        self.assertTrue(state.contains(P.STATE_READ_ONLY))
        self.assertFalse(state.contains(P.STATE_FOCUSABLE))
        button = self.calculate_button(program, frame)
        # Each press is told as a change of the whole text, and the text is announced: built with
        # Qt 6.8 or later as an announcement of the panel's, before it by showing the notification
        # again, named by the text. The same text the second time.
        for press in (1, 2):
            # The window's opening may have shown it already.
            shown = self.count_events("object:state-changed:showing", result, detail1=1)
            announced = self.count_events("object:announcement", result, data=expected)
            button.queryAction().doAction(0)
            self.wait_for_event("object:text-changed:insert", result, press, f"result {press} of {program}",
                                data=expected)
            atspi_session.wait_until(
                lambda: self.count_events("object:state-changed:showing", result, detail1=1) > shown or
                self.count_events("object:announcement", result, data=expected) > announced, TIMEOUT,
                f"result {press} of {program} announced")
            text = result.queryText()
            self.assertEqual(text.getText(0, -1), expected)
            self.assertEqual(text.characterCount, len(expected))
            self.assertEqual(result.name, expected)

    def relation_targets(self, accessible, kind):
        targets = []
        for relation in accessible.getRelationSet():
            if relation.getRelationType() == kind:
                targets += [relation.getTarget(i) for i in range(relation.getNTargets())]
        return targets

    def check_fields(self, frame, fields):
        P = self.pyatspi
        found = self.find(frame, lambda o: o.getRole() == P.ROLE_TEXT and o.getState().contains(P.STATE_EDITABLE))
        self.assertEqual(sorted(f.name for f in found), sorted(fields))
        for field in found:
            labels = self.relation_targets(field, P.RELATION_LABELLED_BY)
            self.assertEqual([one_line(l.name) for l in labels], [fields[field.name]], field.name)
            self.assertEqual(labels[0].getRole(), P.ROLE_LABEL)
            self.assertIn(field, self.relation_targets(labels[0], P.RELATION_LABEL_FOR))

    def check_group(self, frame, group):
        P = self.pyatspi
        radios = self.find(frame, lambda o: o.getRole() == P.ROLE_RADIO_BUTTON)
        if group is None:
            self.assertEqual(radios, [])
            return
        question, names, descriptions = group
        panels = self.find(frame, lambda o: o.getRole() == P.ROLE_PANEL and one_line(o.name) == question)
        self.assertEqual(len(panels), 1, question)
        panel = panels[0]
        members = [child for child in panel if child.getRole() == P.ROLE_RADIO_BUTTON]
        self.assertEqual([m.name for m in members], names)
        self.assertEqual(len(radios), len(names), "every radio button is in the group")
        self.assertEqual([one_line(l.name) for l in self.relation_targets(panel, P.RELATION_LABELLED_BY)], [question])
        for member in members:
            self.assertEqual(self.relation_targets(member, P.RELATION_MEMBER_OF), members, member.name)
        if descriptions:
            self.assertEqual([m.description for m in members], descriptions)

        # Every arrow goes round the group in its order, choosing the button it reaches: Down all
        # the way round, then Up, Right and Left across the ends.
        first = members[0]
        first.queryComponent().grabFocus()
        self.wait_for_event("object:state-changed:focused", first, 1, "focus on " + first.name, detail1=1)
        steps = [("Down", KEY_DOWN, member) for member in members[1:] + [members[0]]]
        steps += [("Up", KEY_UP, members[-1]), ("Right", KEY_RIGHT, members[0]), ("Left", KEY_LEFT, members[-1])]
        for step, (name, key, member) in enumerate(steps):
            seen = self.count_events("object:state-changed:focused", member, detail1=1)
            P.Registry.generateKeyboardEvent(key, None, P.KEY_SYM)
            self.wait_for_event("object:state-changed:focused", member, seen + 1,
                                f"{name} (step {step + 1}) to {member.name}", detail1=1)
            self.assertTrue(member.getState().contains(P.STATE_CHECKED), member.name)

    def test_every_window(self):
        for program, window in WINDOWS.items():
            with self.subTest(program=program):
                self.running = None
                try:
                    frame = self.start(program)
                    # Each part on its own: one that fails hides none of the others.
                    with self.subTest(program=program, part="labelled-by"):
                        self.check_fields(frame, window["fields"])
                    with self.subTest(program=program, part="result"):
                        self.check_result(program, frame, window["result"])
                    with self.subTest(program=program, part="radio group"):
                        self.check_group(frame, window["group"])
                finally:
                    # One window on the screen at a time.
                    if self.running:
                        self.session.stop(self.running)

    def test_orca_speaks_every_result(self):
        speech = os.path.join(self.session.folder, "orca-speech.log")
        prefs = os.path.join(self.session.folder, "orca-prefs")
        os.makedirs(prefs)
        orca = self.session.start([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                "orca_speech.py"), speech, prefs], "orca.log")
        try:
            # Orca says it is on once it listens to the desktop.
            atspi_session.wait_until(lambda: orca_speech.spoken(speech) or orca.poll() is not None, TIMEOUT, "Orca")
            self.assertIsNone(orca.poll(), "Orca ended:\n" + self.session.log("orca.log"))
            P = self.pyatspi
            for program, window in WINDOWS.items():
                with self.subTest(program=program):
                    self.running = None
                    try:
                        frame = self.start(program)
                        button = self.calculate_button(program, frame)
                        seen = self.count_events("object:state-changed:focused", button, detail1=1)
                        button.queryComponent().grabFocus()
                        self.wait_for_event("object:state-changed:focused", button, seen + 1, "focus on the button",
                                            detail1=1)
                        # The focus stays on the button: Orca speaks the result all the same, each time.
                        expected = one_line(window["result"])
                        for press in (1, 2):
                            said = len(orca_speech.spoken(speech))
                            P.Registry.generateKeyboardEvent(KEY_SPACE, None, P.KEY_SYM)
                            atspi_session.wait_until(
                                lambda: any(expected in one_line(u) for u in orca_speech.spoken(speech)[said:]), TIMEOUT,
                                f"Orca saying result {press} of {program}")
                    finally:
                        if self.running:
                            self.session.stop(self.running)
        finally:
            self.session.stop(orca)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SUITE_DIR = sys.argv.pop(1)
    WINDOWS.update(windows_of(sys.argv.pop(1)))
    unittest.main()
