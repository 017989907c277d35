#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Orca screen reader on a desktop of the test's own, writing down what it says.

Run as a program with the environment of an atspi_session desktop:
    orca_speech.py LOG PREFS_DIR
It runs Orca's own code with no speech server (none is started or needed: Orca still decides what
to say), no braille display and no sounds, and writes each utterance to LOG as soon as it is
decided, one line each. Orca's launcher is not used: it refuses to start while any other Orca of
the same user runs on the machine, and its debug file is written in blocks that may stay unwritten
until it ends.

Imported, spoken(LOG) gives the utterances written so far, in order.
"""

import json
import logging
import re
import sys

# An utterance as Orca logs it: the text in quotes, then the voice and the speech settings, if any.
_UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?(?: ?\{.*\})?", re.DOTALL)


def spoken(log):
    try:
        with open(log, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError:
        return []
    # The last piece is the part of a line still being written, if any.
    utterances = []
    for line in lines[:-1]:
        said = _UTTERANCE.fullmatch(json.loads(line))
        if said:
            utterances.append(said.group(1))
    return utterances


class _Lines(logging.Handler):
    """Each message on a line of its own, written out at once."""

    def __init__(self, path):
        super().__init__()
        self.file = open(path, "w", encoding="utf-8", buffering=1)

    def emit(self, record):
        self.file.write(json.dumps(record.getMessage(), ensure_ascii=False) + "\n")


def main(log, prefs):
    # Orca tells what it speaks to a log of this name, kept for its own regression tests.
    logging.getLogger("speech").addHandler(_Lines(log))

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
