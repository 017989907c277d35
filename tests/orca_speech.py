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

import importlib
import importlib.util
import json
import logging
import re
import sys

# An utterance as Orca logs it: the text in quotes, then the voice and the speech settings, if any
# (None where it has none to give).
_UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?(?: ?(?:\{.*\}|None))?", re.DOTALL)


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

    def write(self, message):
        self.file.write(json.dumps(message, ensure_ascii=False) + "\n")

    def emit(self, record):
        self.write(record.getMessage())


def _listen(lines):
    """Has what Orca decides to say written to lines, wherever this Orca tells it.

    Orca tells each utterance to a log named "speech", kept for its own regression tests, where
    its speech module has that log (Orca 43); others only give it to their debug printer, as one
    message (debug.print_message, Orca 48) or as the message's pieces (debug.print_tokens, Orca 51:
    "SPEECH OUTPUT: '", the text, "'", the voice). The printer is wrapped here: each utterance is
    written down, then goes on as before (to nothing, at the default debug level). Exactly one
    way is used for a message, so that nothing is written twice."""
    from orca import debug

    speech = importlib.import_module("orca.speech") if importlib.util.find_spec("orca.speech") else None
    if isinstance(getattr(speech, "log", None), logging.Logger):
        speech.log.addHandler(lines)
        return
    message_printer = getattr(debug, "print_message", None)
    tokens_printer = getattr(debug, "print_tokens", None)
    if message_printer is None:
        raise RuntimeError("this Orca tells its speech neither to a log nor to debug.print_message")

    def print_message(level, text, *args, **kwargs):
        if isinstance(text, str) and text.startswith("SPEECH OUTPUT: "):
            lines.write(text)
        return message_printer(level, text, *args, **kwargs)

    def print_tokens(level, tokens, *args, **kwargs):
        if len(tokens) >= 3 and tokens[0] == "SPEECH OUTPUT: '" and tokens[2] == "'" and isinstance(tokens[1], str):
            lines.write(f"SPEECH OUTPUT: '{tokens[1]}'")
        return tokens_printer(level, tokens, *args, **kwargs)

    debug.print_message = print_message
    if tokens_printer is not None:
        debug.print_tokens = print_tokens


def _settings_manager(orca):
    """Orca's settings manager: orca.getSettingsManager() where Orca has it (Orca 43), else
    settings_manager.get_manager() (Orca 48); None where its settings are GSettings keys (Orca 51)."""
    if hasattr(orca, "getSettingsManager"):
        return orca.getSettingsManager()
    if importlib.util.find_spec("orca.settings_manager") is None:
        return None
    from orca import settings_manager

    return settings_manager.get_manager()


def _without_outputs(orca, prefs):
    """Speech stays on, as a user has it, but with no server to reach (none of the machine's is
    used or spawned), and neither braille nor sounds."""
    manager = _settings_manager(orca)
    if manager is not None:
        # The settings from prefs, these over them.
        manager.activate(prefs, {"speechServerFactory": "", "speechFactoryModules": [], "enableBraille": False,
                                 "enableSound": False})
        prefs_dir = getattr(manager, "get_prefs_dir", None) or manager.getPrefsDir
        sys.path.insert(0, prefs_dir())
        return
    # The keys read from GSettings (the desktop's in-memory store) and the values set for this run
    # over them, as Orca's own command line sets a speech system. Orca tries each speech module it
    # knows when the one set gives no server: it knows none here.
    from orca import gsettings_registry, speech_manager

    registry = gsettings_registry.get_registry()
    registry.set_runtime_value("speech", "speech-server-factory", "")
    speech_manager.SPEECH_FACTORY_MODULES[:] = []
    registry.set_runtime_value("braille", "enabled", False)
    registry.set_runtime_value("sound", "enabled", False)


def main(log, prefs):
    # Orca's modules import one another. The main module comes first where that works (Orca 43
    # and 48: Orca 48 brought in after its debugging tools now and then left a result unsaid);
    # Orca 51's, the one whose settings are GSettings keys, imports only after its debugging
    # tools, as its launcher brings them in.
    if importlib.util.find_spec("orca.gsettings_registry") is not None:
        importlib.import_module("orca.debugging_tools_manager")
    from orca import orca

    _listen(_Lines(log))
    _without_outputs(orca, prefs)
    return orca.main()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
