#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The launcher's start-up and footprint benchmark (not a test: the figures depend on the machine).
#
#   bash bench/launcher.sh [RUNS] [SETTLE] [IDLE]
#
# Builds the suite (build/release), installs the launcher with its control, engine, menu movie
# and settings in a scratch folder, registers the control with one start that is not counted,
# then starts it RUNS times (default 20) on a private Xvfb display and prints, per run and as
# median/min/max: start -> menu visible, start -> the movie's first command (the menu sends one
# from its first frame), the PSS of the whole process tree SETTLE s after the start (default 10)
# and the CPU time that tree uses over the next IDLE s (default 30), in % of one core.
# LAUNCHER_BENCH_THREADS=1 also shows the busiest threads over that time. LAUNCHER_BENCH_FLOOR=1
# starts the web engine's own floor (bench/engine_floor.cpp: a plain web view of the menu's size)
# just before each run of the launcher, measures it the same way, and gives the launcher's
# medians as multiples of the floor's. BENCH_CPUS=list (taskset's syntax, "2,3") holds the runs on
# those processors, to see the launcher on a machine of fewer cores; by default it runs on all.
set -euo pipefail
. "$(dirname "$0")/private_display.sh"
. "$(dirname "$0")/pinned_cpus.sh"
cd "$(dirname "$0")/.."

runs=${1:-20}
settle=${2:-10}
idle=${3:-30}

# BENCH_NO_BUILD=1 measures build/release as it stands (a trial edit of its files included).
if [ -z "${BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build build/release --target menu flashocx menu_movie >/dev/null
fi
mkdir -p build/bench
g++ -std=c++20 -O2 -Wall -I. -o build/bench/launcher_bench bench/launcher_bench.cpp -lxcb -lpthread
floor=()
if [ -n "${LAUNCHER_BENCH_FLOOR:-}" ]; then
  g++ -std=c++20 -O2 -Wall -fPIC -I. -o build/bench/engine_floor bench/engine_floor.cpp \
    $(pkg-config --cflags --libs Qt6WebEngineWidgets Qt6Quick)
  floor=(build/bench/engine_floor)
fi

pin_to_cpus ""
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
suite=build/release/suite
mkdir -p "$work/app" "$work/config"
cp -r "$suite/menu" "$suite/Flash.ocx" "$suite/player.html" "$suite/ruffle" "$suite/menu.swf" "$suite/menu.ini" \
  "$work/app/"

start_private_display "$work"

export XDG_CONFIG_HOME="$work/config"
export XDG_CONFIG_DIRS="$work/system"
export KORVANE_MESSAGE_LOG="$work/messages.txt"
export QT_LOGGING_RULES="korvane.menu.info=true"

echo "registering the control (one start, not counted)"
build/bench/launcher_bench "$work/app/menu" 1 3 0 >/dev/null
echo "$runs runs on display $DISPLAY, $(cpus_in_use)"
build/bench/launcher_bench "$work/app/menu" "$runs" "$settle" "$idle" "${floor[@]}"
