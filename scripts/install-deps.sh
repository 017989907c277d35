#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs every Debian package that building, running, packaging and testing the suite needs
# (dpkg-dev and file compute the package's dependencies; desktop-file-utils and appstream
# validate its menu entries and metadata; the print tests run a scheduler of their own, with queues
# added by lpadmin, one of them on the virtual PDF printer's driver; the calculators' accessibility
# test runs the Orca screen reader, with no speech server, to hear what it says of a result; the
# calculators are also started under qt6ct, the platform theme desktops configure Qt with; fontTools
# reads the windows' face for its licence test; reuse asks git which files are ignored, without
# which it would check the build trees too).
# Does nothing when they are all present. Runs apt through sudo when not root. Also installs
# the launcher's Flash engine from npm, as its lock file says (wabt strips its module of the
# names only a debugger reads).
# With --fuzz, also clang and its libFuzzer runtime, for a build tree configured with KORVANE_FUZZ.
# With --chroot-only, only what scripts/test-in-debian.sh needs to make another release's system.
set -euo pipefail

fuzz=0
chroot_only=0
for arg in "$@"; do
  case "$arg" in
    --fuzz) fuzz=1 ;;
    --chroot-only) chroot_only=1 ;;
    *) echo "usage: $0 [--fuzz | --chroot-only]" >&2; exit 2 ;;
  esac
done

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n qt6-svg-dev
  libcups2-dev libxcb1-dev zlib1g-dev
  cups-daemon cups-client printer-driver-cups-pdf poppler-utils
  xvfb xauth
  qt6-webengine-dev qt6-webchannel-dev
  libgtest-dev googletest
  librsvg2-bin
  qt6-wayland weston
  xdg-utils
  dpkg-dev file desktop-file-utils appstream
  lintian reuse git wabt
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 orca
  qt6ct
  python3-fonttools
)
# For the tests only: the frame's test compares the windows' face with the bitmap face it was made
# from. A release may not have that package (Debian testing has no wine at all): it is then left
# out, and that one test says the face is missing.
optional=(fonts-wine)
if [ "$fuzz" -eq 1 ]; then
  packages+=(clang libclang-rt-dev)
fi
if [ "$chroot_only" -eq 1 ]; then
  packages=(debootstrap)
  optional=()
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null | grep -q '^ii'; then
    missing+=("$p")
  fi
done

# Node.js and npm bring the launcher's Flash engine; a Node.js that ships its own npm is fine.
if [ "$chroot_only" -eq 0 ] && ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

# sudo resets the environment: the setting that keeps debconf from asking goes on the command
# line, through env. A configuration file changed by hand keeps its version without a prompt.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo "${as_root[@]}")
fi
updated=0
update() {
  [ "$updated" -eq 1 ] || "${as_root[@]}" apt-get update -qq
  updated=1
}
if [ ${#missing[@]} -gt 0 ]; then
  update
fi
# What the release has is known from its package lists, fetched first on a new system.
for p in "${optional[@]}"; do
  if ! dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null | grep -q '^ii'; then
    if apt-cache show --no-all-versions "$p" >/dev/null 2>&1; then
      missing+=("$p")
    else
      echo "This release has no $p: left out (only a test needs it)."
    fi
  fi
done

# The KDE Plasma platform theme, for the test that starts the calculators under it, where the
# release's plasma-integration is built for Qt 6 (Debian 13 on; Debian 12's is for Qt 5 only).
# Read from the package lists as they are (fetched above on a new system): nothing is fetched
# for this alone, so that a machine with everything installed is left untouched.
if [ "$chroot_only" -eq 0 ] &&
  ! dpkg-query -W -f='${db:Status-Abbrev}' plasma-integration 2>/dev/null | grep -q '^ii' &&
  apt-cache depends plasma-integration 2>/dev/null | grep -q 'Depends: libqt6gui6'; then
  missing+=(plasma-integration)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  update
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}"
fi

[ "$chroot_only" -eq 1 ] && exit 0

# The Flash engine (Ruffle), at the version the lock file names.
menu_dir="$(dirname "$0")/../menu"
stamp="$menu_dir/node_modules/.installed-from-lock"
if ! cmp -s "$menu_dir/package-lock.json" "$stamp" 2>/dev/null; then
  (cd "$menu_dir" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$menu_dir/package-lock.json" "$stamp"
fi
