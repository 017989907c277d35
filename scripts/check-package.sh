#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package of a build tree and checks it as it would be installed: Debian's own
# checker finds no error and no warning in it; unpacked into a scratch root, it holds every
# program and launcher file and nothing else, with its copyright, changelog and manual page, its
# menu entries, icons and AppStream metadata are valid, and a calculator starts headless from it.
# Usage: check-package.sh BUILD_DIR PROBE_PLUGIN_DIR "PROGRAMS" "ENTRIES" DESKTOP_ID_PREFIX CLASS_ID
set -euo pipefail

build=$1 probe=$2 prefix=$5 class_id=$6
read -r -a programs <<<"$3"
read -r -a entries <<<"$4"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$build/package/korvane_${version}_amd64.deb"
rm -f "$deb"
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
[ -f "$deb" ] || { echo "FAIL: no $deb" >&2; ls "$build/package" >&2; exit 1; }

# The dependencies: those found from the binaries (libcups and Qt's SVG library from the print
# module, the web engine's helper process), and those loaded at run time. A library's package is
# named after the release's (libcups2 on Debian 12, libcups2t64 on 13): each is the package that
# holds the file on this machine.
owner() { dpkg-query --search "$1" 2>/dev/null | sed -n '1s/[:,].*//p'; }
depends=$(dpkg-deb --field "$deb" Depends)
for file in '*/libQt6Widgets.so.6' '*/libcups.so.2' '*/libQt6Svg.so.6' '*/libQt6WebEngineWidgets.so.6' \
            '*/QtWebEngineProcess'; do
  package=$(owner "$file")
  [ -n "$package" ] || { fail "no package of this machine holds $file"; continue; }
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package (for $file): $depends"
done
for package in qt6-qpa-plugins xdg-utils; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
grep -Eq "(^|, )qt6-wayland( |,|$)" <<<"$(dpkg-deb --field "$deb" Recommends)" || fail "Recommends lacks qt6-wayland"
[ "$(dpkg-deb --field "$deb" Architecture)" = amd64 ] || fail "architecture is not amd64"

# Debian's checker: no error and no warning (information may stay). No configuration file of
# the machine's, and no override: the package ships none.
report=$(lintian --no-cfg --profile debian --display-info --tag-display-limit 0 "$deb" 2>&1) \
  || fail "lintian failed: $report"
grep -E '^[EW]: ' <<<"$report" && fail "lintian reports errors or warnings"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# Debian's documents of the package. The copyright covers the suite, the face built into the
# calculators with its own licence, and the engine's files with theirs.
doc="$root/usr/share/doc/korvane"
copyright=$(cat "$doc/copyright") || fail "no copyright file"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' <<<"$copyright" \
  || fail "the copyright file is not in the machine-readable format"
for license in "GPL-3.0-or-later" "GPL-3.0-or-later and LGPL-2.1-or-later" "MIT or Apache-2.0"; do
  grep -qx "License: $license" <<<"$copyright" || fail "the copyright file lacks License: $license"
done
for program in "${programs[@]}"; do
  [ "$program" = menu ] && continue
  grep -qx " usr/libexec/korvane/$program" <<<"$copyright" || fail "the copyright file does not say $program carries the face"
done
grep -qx 'Files: usr/libexec/korvane/ruffle/\*' <<<"$copyright" || fail "the copyright file does not cover the engine"
changelog_version=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version) || fail "no changelog"
[ "$changelog_version" = "$version" ] || fail "the changelog's last entry is $changelog_version, not $version"
manual="$root/usr/share/man/man1/korvane.1.gz"
for option in --help --version; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$manual" 2>/dev/null | grep -q -- "^ *$option" || fail "the manual page lacks $option"
done

# The programs and the launcher's files, side by side, and nothing else (no test program).
suite="$root/usr/libexec/korvane"
expected=$(printf '%s\n' "${programs[@]}" class_registry Flash.ocx player.html ruffle menu.swf menu.ini korvane_print.so | sort)
actual=$(ls -1 "$suite" | sort)
[ "$expected" = "$actual" ] || fail "$suite holds:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"
for program in "${programs[@]}"; do
  [ -x "$suite/$program" ] || fail "$program is not an executable file"
done
[ -f "$suite/ruffle/ruffle.js" ] || fail "the Flash engine is missing"
[ "$(readlink -f "$root/usr/bin/korvane")" = "$(readlink -f "$suite/menu")" ] \
  || fail "/usr/bin/korvane does not lead to the launcher"

# The maintainer scripts register the installed control system-wide and remove it again; the
# package ships no registry of its own (a staged registration would name the staging folder).
[ ! -e "$root/etc" ] && [ ! -e "$root/usr/etc" ] || fail "the package ships configuration files"
control=$(mktemp -d)
dpkg-deb -e "$deb" "$control"
for script in postinst prerm; do
  [ -x "$control/$script" ] || fail "no $script"
done
# Run against a scratch /etc, with the package's own class_registry. Each case: the registry
# before, after postinst, after prerm (printf formats). Only the control's line changes;
# everything else keeps its bytes and place.
etc=$(mktemp -d)
registry="$etc/xdg/korvane/classes.ini"
flash="$class_id=/usr/libexec/korvane/Flash.ocx"
maintainer() { sed "s|/etc/xdg|$etc/xdg|g" "$control/$1" | KORVANE_REGISTRY_TOOL="$suite/class_registry" sh -s "$2"; }
registry_case() {
  local name=$1 before after_install after_removal
  before=$(printf "$2"; echo x) after_install=$(printf "$3"; echo x) after_removal=$(printf "$4"; echo x)
  mkdir -p "$etc/xdg/korvane"
  printf '%s' "${before%x}" >"$registry"
  maintainer postinst configure || fail "$name: postinst failed"
  [ "$(cat "$registry"; echo x)" = "$after_install" ] || fail "$name: postinst wrote:"$'\n'"$(cat -A "$registry")"
  maintainer prerm remove || fail "$name: prerm failed"
  [ "$(cat "$registry"; echo x)" = "$after_removal" ] || fail "$name: prerm left:"$'\n'"$(cat -A "$registry")"
}
registry_case "several sections" \
  '; système\n[Autre]\n{AUTRE}=/opt/autre-section.so\n\n[InprocServer32]\n{AUTRE}=/opt/autre.so\n\n[Fin]\ncle=valeur\n' \
  "; système\\n[Autre]\\n{AUTRE}=/opt/autre-section.so\\n\\n[InprocServer32]\\n{AUTRE}=/opt/autre.so\\n$flash\\n\\n[Fin]\\ncle=valeur\\n" \
  '; système\n[Autre]\n{AUTRE}=/opt/autre-section.so\n\n[InprocServer32]\n{AUTRE}=/opt/autre.so\n\n[Fin]\ncle=valeur\n'
registry_case "an old line of the control, any case, CRLF" \
  "[inprocserver32]\\r\\n ${class_id,,} = /ancien/Flash.ocx\\r\\n{AUTRE}=/opt/autre.so" \
  "[inprocserver32]\\r\\n$flash\\r\\n{AUTRE}=/opt/autre.so" \
  '[inprocserver32]\r\n{AUTRE}=/opt/autre.so'
registry_case "no section" \
  '[Autre]\nx=1\n' \
  "[Autre]\\nx=1\\n\\n[InprocServer32]\\n$flash\\n" \
  '[Autre]\nx=1\n\n[InprocServer32]\n'
# A link to the registry stays a link, and the file keeps its mode.
mkdir -p "$etc/partage"
printf '[InprocServer32]\n{AUTRE}=/opt/autre.so\n' >"$etc/partage/classes.ini"
chmod 640 "$etc/partage/classes.ini"
ln -sfn "$etc/partage/classes.ini" "$registry"
maintainer postinst configure || fail "postinst failed on a link"
[ -L "$registry" ] && [ "$(stat -c %a "$etc/partage/classes.ini")" = 640 ] \
  && grep -qxF "$flash" "$etc/partage/classes.ini" || fail "postinst through a link: $(ls -l "$registry" "$etc/partage")"
rm -f "$registry"
# No registry at all: made by postinst, gone with the package.
maintainer postinst configure
[ "$(cat "$registry")" = "[InprocServer32]"$'\n'"$flash" ] || fail "postinst made: $(cat "$registry")"
maintainer prerm remove
[ ! -e "$etc/xdg/korvane" ] || fail "prerm left $etc/xdg/korvane"
rm -rf "$control" "$etc"

# One valid menu entry per program that has one, starting it, with the program icon.
for entry in "${entries[@]}"; do
  file="$root/usr/share/applications/$prefix.$entry.desktop"
  if [ ! -f "$file" ]; then fail "no menu entry for $entry"; continue; fi
  report=$(desktop-file-validate "$file" 2>&1) && [ -z "$report" ] || fail "$file is not valid: $report"
  exec_path=$(sed -n 's/^Exec=//p' "$file")
  [ -x "$root$exec_path" ] || fail "$file starts $exec_path, which the package lacks"
  [ "$(sed -n 's/^Icon=//p' "$file")" = korvane ] || fail "$file names another icon"
done
[ "$(ls "$root/usr/share/applications" | wc -l)" -eq "${#entries[@]}" ] || fail "unexpected menu entries"
for size in 16 22 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/korvane.png"
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not a $size-pixel PNG"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/korvane.svg" ] || fail "no scalable icon"
# Nothing to report, pedantic hints included, but that the product's .example domain is unknown
# to the validator, so that the launcher's id might not be a reversed domain name.
metainfo="$root/usr/share/metainfo/$prefix.menu.metainfo.xml"
if ! report=$(appstreamcli validate --no-net --pedantic "$metainfo") \
   || grep -E '^[EWIP]:' <<<"$report" | grep -vq '^I: [^ ]*: cid-maybe-not-rdns '; then
  fail "the AppStream metadata is not valid: $report"
fi
for tag in project_license content_rating 'release version' developer; do
  grep -q "<$tag" "$metainfo" || fail "the AppStream metadata lacks <$tag"
done

# A calculator starts from the packaged layout; the probe ends it once its window shows.
output=$(QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$probe" QT_QPA_GENERIC_PLUGINS=windowprobe \
         "$suite/concrete_mix" 2>&1) || fail "concrete_mix failed: $output"
grep -qx 'caption=Calculatrice Béton - Mortier' <<<"$output" || fail "concrete_mix showed no window: $output"
grep -qx 'icon=loaded' <<<"$output" || fail "concrete_mix has no icon: $output"

[ "$failures" -eq 0 ] || exit 1
echo "package $deb checked"
