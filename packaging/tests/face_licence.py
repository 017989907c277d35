#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The windows' face keeps the copyright and licence of the bitmap face it is made from
(LGPL-2.1-or-later), in both name tables, as the package's copyright file says.
Usage: face_licence.py FACE.ttf..."""

import sys

from fontTools.ttLib import TTFont

COPYRIGHT = "Copyright (C) 2004 Huw D M Davies, Dmitry Timoshkov"
LICENCE = ("GNU Lesser General Public License as published by the Free Software Foundation; "
           "either version 2.1 of the License, or (at your option) any later version.")

failures = 0
for path in sys.argv[1:]:
    names = TTFont(path)["name"]
    for platform in (1, 3):
        copyright_record = names.getName(0, platform, 0 if platform == 1 else 1)
        licence_record = names.getName(13, platform, 0 if platform == 1 else 1)
        if copyright_record is None or copyright_record.toUnicode() != COPYRIGHT:
            print(f"FAIL: {path}: platform {platform} lacks the face's copyright: {copyright_record}")
            failures += 1
        if licence_record is None or LICENCE not in licence_record.toUnicode():
            print(f"FAIL: {path}: platform {platform} does not say LGPL-2.1-or-later: {licence_record}")
            failures += 1
sys.exit(1 if failures or len(sys.argv) < 2 else 0)
