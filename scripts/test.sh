#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds the suite twice and runs every test headless on both builds:
# an optimised build (-O2), and an unoptimised one with AddressSanitizer and
# UndefinedBehaviorSanitizer (float-cast-overflow included). The optimised build's tests include
# building the Debian package and checking it unpacked. Then builds the fuzz targets with clang and
# gives each a short run of fixed inputs. Exits non-zero on any failure.
#
# The tests run as on a machine that is lived in: its user has a default printer in lpoptions and
# a class registry naming another library, and so has the system. Every test must keep to its own
# folders and scheduler; one that reads the tester's configuration fails here.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --fuzz

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The lived-in machine. Another library named for the Flash control: any test that looks the
# control up outside its own folders finds this and fails.
mkdir -p "$scratch/home/.cups" "$scratch/home/.config/korvane" "$scratch/xdg/korvane" "$scratch/cups" \
  "$scratch/autre"
other_library="$scratch/autre/libautre.so"
printf 'pas une bibliothèque\n' >"$other_library"
printf 'Default korvane-absente\n' >"$scratch/home/.cups/lpoptions"
printf 'Default korvane-absente\n' >"$scratch/cups/lpoptions"
for registry in "$scratch/home/.config/korvane/classes.ini" "$scratch/xdg/korvane/classes.ini"; do
  printf '[InprocServer32]\n{D27CDB6E-AE6D-11CF-96B8-444553540000}=%s\n' "$other_library" >"$registry"
done
export HOME="$scratch/home"
export XDG_CONFIG_DIRS="$scratch/xdg"
unset XDG_CONFIG_HOME
# Root reads lpoptions from the system's folder only; this one stands for it.
export CUPS_SERVERROOT="$scratch/cups"
export PRINTER=korvane-absente

export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$scratch/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
jobs=$(nproc)
# A tree that registers no test is a failure, not a pass.
run_tests() { ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$jobs"; }

echo "== Optimised build (-O2)"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
cmake --build build/release -j "$jobs"
run_tests build/release

echo "== Sanitizer build (-O0, AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g" -DKORVANE_SANITIZE=ON -DBUILD_TESTING=ON
cmake --build build/sanitize -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_tests build/sanitize

echo "== Fuzz targets (clang, libFuzzer; short runs)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKORVANE_FUZZ=ON
cmake --build build/fuzz -j "$jobs"
run_tests build/fuzz
