#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Orca screen reader on a desktop of the test's own, writing what it would say to a file.

Run as a program with the environment of an atspi_session desktop:
    orca_speech.py LOG PREFS_DIR
It runs Orca's own code with no speech server (none is started or needed: Orca still decides what
to say, and logs it), no braille display and no sounds, its debug output written line by line to
LOG, so that a test reads each utterance as soon as it is decided. Orca's launcher is not used: it
refuses to start while any other Orca of the same user runs on the machine, and its debug file
is written in blocks that may stay unwritten until it ends.

Imported, spoken(LOG) gives the utterances logged so far, in order, their blanks collapsed.
"""

import re
import sys

_UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*\{")


def spoken(log):
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return []
    # A logged utterance of several lines continues on indented lines.
    return [" ".join(u.split()) for u in _UTTERANCE.findall(" ".join(text.split()))]


def main(log, prefs):
    from orca import debug

    debug.debugLevel = debug.LEVEL_INFO
    debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")

    from orca import orca

    manager = orca.getSettingsManager()
    # Speech stays on, as a user has it, but with no server to reach: none of the machine's is
    # used or spawned.
    manager.activate(prefs, {"speechServerFactory": "", "speechFactoryModules": [], "enableBraille": False,
                             "enableSound": False})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
