#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The launcher's menu as the Orca screen reader speaks it: the suite's menu, installed in a
folder of the test's own, runs on a desktop of the test's own (atspi_session) beside Orca
(orca_speech), and a user presses Tab round the seven buttons and back to the first. Orca must
speak each button once per press, in order, and nothing else between two of them: nothing of the
web engine's own page, which the control shows in its place.

Usage: menu_orca_test.py SUITE_DIR
"""

import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
import atspi_session  # noqa: E402
import orca_speech  # noqa: E402

# A loaded machine may be slow; nothing here waits for a fixed time.
TIMEOUT = 120.0
KEY_TAB = 0xFF09

CAPTION = "Essai"


def menu_buttons():
    """The menu's buttons in order: each calculator's caption, from the suite's table of them
    (calculators.txt), then the one that quits, as the build names it (KORVANE_MENU_QUIT_CAPTION)."""
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "calculators.txt")
    with open(table, encoding="utf-8") as f:
        rows = [line.split("|") for line in f if line.strip() and not line.startswith("#")]
    return [row[3].strip() for row in rows] + [os.environ["KORVANE_MENU_QUIT_CAPTION"]]


BUTTONS = menu_buttons()
# What Orca says of a push button after its name; at-spi 2.56 renamed the role.
ROLE_WORDS = ("push button", "button")


def button_said(utterance):
    """The button an utterance speaks, as Orca speaks one that takes the focus (its name and
    role, a full stop after them), or None."""
    for name in BUTTONS:
        for role in ROLE_WORDS:
            if utterance.strip() in (f"{name} {role}", f"{name} {role}."):
                return name
    return None


class MenuForOrca(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = atspi_session.AccessibilitySession()
        import pyatspi

        cls.pyatspi = pyatspi
        cls.activated = []

        def record(event):
            cls.activated.append(event.source)

        cls.record = record
        pyatspi.Registry.registerEventListener(record, "window:activate")

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def install(self):
        """The launcher as a user installs it, with the suite's menu and a settings file."""
        app = os.path.join(self.session.folder, "app")
        os.makedirs(app)
        for name in ("menu", "Flash.ocx", "player.html", "menu.swf"):
            shutil.copy2(os.path.join(SUITE_DIR, name), app)
        shutil.copytree(os.path.join(SUITE_DIR, "ruffle"), os.path.join(app, "ruffle"))
        with open(os.path.join(app, "menu.ini"), "wb") as f:
            f.write(f"[Menu]\r\nCaption={CAPTION}\r\n".encode("utf-8"))
        return app

    def test_orca_speaks_each_button_once_per_tab(self):
        app = self.install()
        # The registry of the test's own only: none of the machine's; message boxes (the first
        # start's repair box) to a file rather than a window that waits for a click.
        system = os.path.join(self.session.folder, "system")
        os.makedirs(system)
        os.environ["XDG_CONFIG_DIRS"] = system
        os.environ["KORVANE_MESSAGE_LOG"] = os.path.join(self.session.folder, "messages.txt")
        # The tester's own wish for the engine's bridge to screen readers would win over the launcher's.
        os.environ.pop("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", None)
        speech = os.path.join(self.session.folder, "orca-speech.log")
        prefs = os.path.join(self.session.folder, "orca-prefs")
        os.makedirs(prefs)
        orca = self.session.start([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                                "..", "tests", "orca_speech.py"), speech, prefs],
                                  "orca.log")
        atspi_session.wait_until(lambda: orca_speech.spoken(speech) or orca.poll() is not None, TIMEOUT, "Orca")
        self.assertIsNone(orca.poll(), "Orca ended:\n" + self.session.log("orca.log"))

        menu = self.session.start([os.path.join(app, "menu")], "menu.log")
        P = self.pyatspi
        desktop = P.Registry.getDesktop(0)

        frames = []

        def shown():
            if menu.poll() is not None:
                self.fail("the menu ended:\n" + self.session.log("menu.log"))
            for application in desktop:
                if application is None:
                    continue
                for frame in application:
                    if frame is None or frame.name != CAPTION:
                        continue
                    found = P.findAllDescendants(frame, lambda o: o.getRole() == P.ROLE_PUSH_BUTTON and
                                                 o.getState().contains(P.STATE_FOCUSABLE))
                    frames.append(frame)
                    return [b.name for b in found] == BUTTONS
            return False

        atspi_session.wait_until(shown, TIMEOUT, "the menu's seven buttons")
        # Clicked, the window becomes the active one (there is no window manager to make it so)
        # and gets the keyboard, its first button the focus: a click on the stage's corner, where
        # no button is. A click before the window is on the screen is lost: clicked again, which
        # does no harm, until the window says it is active.
        frame = frames[-1]
        box = frame.queryComponent().getExtents(P.DESKTOP_COORDS)
        deadline = time.monotonic() + TIMEOUT
        while frame not in self.activated:
            P.Registry.generateMouseEvent(box.x + 4, box.y + 4, P.MOUSE_B1C)
            try:
                atspi_session.wait_until(lambda: frame in self.activated,
                                         min(5.0, max(0.0, deadline - time.monotonic())), "the menu active")
            except atspi_session.SessionError:
                if time.monotonic() >= deadline:
                    raise
        # Orca speaks the first button as the window becomes active; then each press is made
        # once Orca has spoken the button the one before reached.
        def wait_for_speech(condition, what):
            try:
                atspi_session.wait_until(condition, TIMEOUT, what)
            except atspi_session.SessionError as error:
                self.fail(f"{error}; Orca said:\n" + "\n".join(orca_speech.spoken(speech)))

        wait_for_speech(lambda: any(button_said(u) == BUTTONS[0] for u in orca_speech.spoken(speech)),
                        "Orca saying the first button")
        start = len(orca_speech.spoken(speech))
        expected = BUTTONS[1:] + BUTTONS[:1]
        for press, name in enumerate(expected, 1):
            P.Registry.generateKeyboardEvent(KEY_TAB, None, P.KEY_SYM)
            wait_for_speech(lambda: name in [button_said(u) for u in orca_speech.spoken(speech)[start:]][press - 1:],
                            f"Orca saying {name!r} at Tab number {press}")
        # Orca echoes each key pressed by its name, as it does for a user: that is not the menu's.
        said = [u for u in orca_speech.spoken(speech)[start:] if u.strip().lower() != "tab"]
        # Each button once, in order, and nothing else: no second time for one press, nothing of
        # the page's own document between two buttons.
        self.assertEqual(said, [u for u in said if button_said(u)], "\n".join(said))
        self.assertEqual([button_said(u) for u in said], expected, "\n".join(said))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SUITE_DIR = sys.argv.pop(1)
    unittest.main()
