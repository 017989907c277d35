# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the benchmarks. start_private_display WORK_DIR starts Xvfb on a display of its own,
# the size of a common laptop screen, with no window manager, and sets DISPLAY; xvfb_pid is its
# process, for the caller's EXIT trap to end.
start_private_display() {
  # The file exists before Xvfb does: on a busy machine the loop below may look before the
  # background job has opened it.
  : >"$1/display"
  Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  local display=
  for _ in $(seq 100); do
    display=$(cat "$1/display")
    [ -n "$display" ] && break
    sleep 0.1
  done
  [ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$display"
}
