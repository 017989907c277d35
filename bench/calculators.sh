#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The calculators' start-up benchmark (not a test: the figures depend on the machine).
#
#   bash bench/calculators.sh [RUNS]
#
# Builds the calculators (build/release), then on a private Xvfb display starts each calculator
# and Qt's own floor for a window with text (a Qt Widgets window of the same size holding one
# label and one push button) in alternating runs, RUNS times each (default 20), and prints per
# program the median time from start to a mapped window and the resident memory at that moment,
# with the calculator's figures against the floor window's. Target: each calculator within 1.10
# times the floor window's time and 2 MB of its memory; the exit status is 1 when one is not.
# The runs are held on two processors (the last two it may use; BENCH_CPUS=list names others, an
# empty BENCH_CPUS lets the scheduler choose): on a machine of many cores each start otherwise
# lands on a processor of its own cache and pace, and sets of the same build swung from 0.85 to
# 1.28 times the floor where, held on two, they stayed within 0.99-1.09.
set -euo pipefail
. "$(dirname "$0")/private_display.sh"
. "$(dirname "$0")/pinned_cpus.sh"
cd "$(dirname "$0")/.."

runs=${1:-20}

# BENCH_NO_BUILD=1 measures build/release as it stands, with whichever calculators it holds.
# The calculators are those of calculators.txt, as the build lists them.
if [ -z "${BENCH_NO_BUILD:-}" ] && [ -z "${BENCH_SUITE:-}" ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
programs_file=build/release/generated/calculator_programs.txt
[ -f "$programs_file" ] || { echo "no $programs_file: configure build/release first" >&2; exit 1; }
mapfile -t programs <"$programs_file"
if [ -z "${BENCH_NO_BUILD:-}" ] && [ -z "${BENCH_SUITE:-}" ]; then
  cmake --build build/release --target "${programs[@]}" korvane_print >/dev/null
fi
mkdir -p build/bench
g++ -std=c++20 -O2 -Wall -o build/bench/calculator_bench bench/calculator_bench.cpp -lxcb
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -Wall -fPIC -o build/bench/floor_window bench/floor_window.cpp $(pkg-config --cflags --libs Qt6Widgets)

# BENCH_SUITE=folder measures the calculators of another build's suite folder (an older one, to
# compare), and builds nothing.
suite=${BENCH_SUITE:-build/release/suite}
calculators=()
for program in "${programs[@]}"; do
  [ -x "$suite/$program" ] && calculators+=("$suite/$program")
done
[ ${#calculators[@]} -gt 0 ] || { echo "no calculator in $suite" >&2; exit 1; }

pin_to_cpus "$(last_two_cpus)"
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_private_display "$work"
export QT_QPA_PLATFORM=xcb
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work"

echo "$runs alternating runs on display $DISPLAY, $(cpus_in_use)"
build/bench/calculator_bench "$runs" build/bench/floor_window "${calculators[@]}"
