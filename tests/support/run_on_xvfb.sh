#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2027 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command on a virtual X server of its own, as `xvfb-run -a` does, except that the server
# takes its display number itself (-displayfd): xvfb-run picks a number whose lock it sees free
# and then starts the server on it, so two runs starting at the same moment (a second test run,
# another user's server) can take the same number, and one of them finds no display.
#   run_on_xvfb.sh XVFB COMMAND [ARG...]
set -euo pipefail
xvfb=$1
shift

folder=$(mktemp -d)
server=""
stop() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$folder"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server writes its number into the pipe once it takes connections; reading it waits for that.
mkfifo "$folder/display"
"$xvfb" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/display" &
server=$!
display=""
read -r display <"$folder/display" || true
if [ -z "$display" ]; then
  echo "run_on_xvfb.sh: $xvfb ended before it took connections" >&2
  exit 1
fi

status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
