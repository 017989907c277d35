#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Remakes the windows' face kept in the tree, assets/korvane-sans-regular.ttf and
# assets/korvane-sans-bold.ttf, from the 13-pixel strike of the bitmap face MS Sans Serif in
# Debian's fonts-wine package (assets/pixel_font.py, with fontTools: python3-fonttools). The build
# uses the files in the tree and needs neither. The same source and fontTools make the same bytes.
# Usage: make-face.sh [BITMAP_FACE.ttf]   (PYTHON: a python3 with fontTools, /usr/bin/python3 by default)
set -euo pipefail
cd "$(dirname "$0")/.."

source=${1:-/usr/share/wine/fonts/ms_sans_serif.ttf}
"${PYTHON:-/usr/bin/python3}" assets/pixel_font.py "$source" 13 "Korvane Sans" \
  assets/korvane-sans-regular.ttf assets/korvane-sans-bold.ttf
