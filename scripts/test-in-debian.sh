#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the test command (scripts/test.sh) in another Debian release, as on a fresh machine of that
# release: usage `scripts/test-in-debian.sh RELEASE [COMMAND...]` (a code name: trixie, forky,
# bookworm...; COMMAND, run from the clone's root instead of the test command, e.g.
# `bash -c "bash scripts/install-deps.sh && bash bench/calculators.sh 10"`).
#
# A minimal system of that release is made once with debootstrap from this machine's Debian mirror
# and kept in a cache folder (KORVANE_CHROOT_CACHE, /var/cache/korvane/chroots by default), with
# the packages it downloads; it is brought up to date when its package lists are older than a day.
# Each run works on a throw-away layer over it (overlayfs), so every run starts from the minimal
# system and installs what it needs through the project's own script, as a new user would: a
# missing install step fails here. The layer holds a clean clone of this repository's HEAD commit
# (what is not committed is not tested). Everything runs in a mount and PID namespace of its own:
# whatever ends the run, success, failure or an interruption, its processes are gone and its mounts
# with them, and the trap removes the layer.
#
# Needs root (debootstrap, mounts, chroot): run through sudo otherwise.
set -euo pipefail

if [ $# -lt 1 ] || [[ ! "$1" =~ ^[a-z][a-z0-9-]*$ ]]; then
  echo "usage: $0 RELEASE [COMMAND...]   (a Debian code name, e.g. trixie)" >&2
  exit 2
fi
release=$1
shift
# Another command than the test command, run in the clone the same way (a benchmark, say).
command=("$@")
if [ ${#command[@]} -eq 0 ]; then
  command=(bash scripts/test.sh)
fi
repo=$(cd "$(dirname "$0")/.." && pwd)

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=KORVANE_CHROOT_CACHE,KORVANE_DEBIAN_MIRROR bash "$repo/scripts/test-in-debian.sh" "$release" "${command[@]}"
fi

bash "$repo/scripts/install-deps.sh" --chroot-only

commit=$(git -C "$repo" rev-parse --verify HEAD)
if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
  echo "Note: uncommitted changes are not tested; the clone is of $commit."
fi

# The machine's own Debian mirror: the first archive its apt sources name for its own release
# (one-line and deb822 formats), deb.debian.org where none is found.
mirror_of_machine() {
  local codename uri=""
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  local files=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
  for f in "${files[@]}"; do
    [ -r "$f" ] || continue
    uri=$(awk -v rel="$codename" '
      /^[[:space:]]*deb[[:space:]]/ {
        n = 2; if ($2 ~ /^\[/) { while ($n !~ /\]$/) n++; n++ }
        if ($(n + 1) == rel) { print $n; exit }
      }
      /^[Uu][Rr][Ii][Ss]:/ { uris = $2 }
      /^[Ss]uites:/ { for (i = 2; i <= NF; i++) if ($i == rel && uris != "") { print uris; exit } }
      /^[[:space:]]*$/ { uris = "" }
    ' "$f")
    [ -n "$uri" ] && break
  done
  echo "${uri:-http://deb.debian.org/debian}"
}
mirror=${KORVANE_DEBIAN_MIRROR:-$(mirror_of_machine)}

# How this machine reaches that mirror (its proxies; whether a mirror frozen in time is taken),
# for apt in the other release too.
apt_access=$(apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy)' || true)

cache=${KORVANE_CHROOT_CACHE:-/var/cache/korvane/chroots}/$release
mkdir -p "$cache/archives/partial"
base=$cache/base
started=$SECONDS

# The minimal system is made or refreshed by one run alone (runs read it while they last); a run
# that finds it ready only shares the lock.
exec 9>"$cache/lock"
stamp=$base/var/lib/apt/korvane-refreshed
flock -s 9
if [ ! -x "$base/bin/sh" ] || [ -z "$(find "$stamp" -mmin -1440 2>/dev/null)" ]; then
  flock -u 9
  flock 9
fi
if [ ! -x "$base/bin/sh" ]; then
  echo "== Making a minimal $release system from $mirror"
  rm -rf "$base.new"
  # git: a user who cloned the project has it (the licence check reads what git ignores).
  # A release newer than this machine's debootstrap is made as Debian makes every release now,
  # with the script of the unstable one.
  script=()
  if [ ! -e "/usr/share/debootstrap/scripts/$release" ]; then
    script=(/usr/share/debootstrap/scripts/sid)
  fi
  debootstrap --variant=minbase --include=git,ca-certificates --cache-dir="$cache/archives" \
    "$release" "$base.new" "$mirror" "${script[@]}"
  touch "$base.new/var/lib/apt/korvane-refreshed"
  mv "$base.new" "$base"
elif [ -z "$(find "$stamp" -mmin -1440 2>/dev/null)" ]; then
  echo "== Bringing the $release system up to date"
  cp /etc/resolv.conf "$base/etc/resolv.conf"
  printf '%s\n' "$apt_access" >"$base/etc/apt/apt.conf.d/99korvane-machine"
  unshare --mount --propagation private bash -c '
    set -e
    mount -t proc proc "$1/proc"
    mount --bind "$2" "$1/var/cache/apt/archives"
    chroot "$1" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
      sh -c "apt-get update -qq && apt-get -y -qq dist-upgrade"
  ' refresh "$base" "$cache/archives"
  touch "$stamp"
fi
flock -s 9
echo "== $release system ready ($((SECONDS - started)) s)"

# A layer of this run's own; one left by a run that was killed outright goes now.
for stale in "$cache"/run.*; do
  [ -d "$stale" ] || continue
  if ! kill -0 "$(cat "$stale/pid" 2>/dev/null || echo 0)" 2>/dev/null; then
    rm -rf "$stale"
  fi
done
run=$(mktemp -d "$cache/run.XXXXXX")
echo $$ >"$run/pid"
# unshare ignores the signals that end a run, and the namespace's first process takes only those
# it handles: an interrupted run kills that process, and with it every process of the run.
inner=""
stop_run() {
  if [ -n "$inner" ]; then
    pkill -KILL -P "$inner" 2>/dev/null || true
    wait "$inner" 2>/dev/null || true
  fi
}
cleanup() { stop_run; rm -rf "$run"; }
trap cleanup EXIT
interrupted() { echo "== $release: interrupted (signal $1)" >&2; exit $((128 + $1)); }
trap 'interrupted 2' INT
trap 'interrupted 15' TERM
trap 'interrupted 1' HUP
mkdir "$run/upper" "$run/work" "$run/root"

# The project's clone, and what this machine gives a new one: its name servers, and the
# certificates it trusts (the npm registry may be reached through a proxy the machine trusts).
inner_env=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
  TERM="${TERM:-dumb}" NODE_EXTRA_CA_CERTS=/etc/ssl/certs/korvane-machine-ca.crt)
for v in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
  if [ -n "${!v:-}" ]; then inner_env+=("$v=${!v}"); fi
done

echo "== ${command[*]} in $release, on a clean clone of $commit"
status=0
unshare --mount --pid --fork --kill-child --propagation private bash -c '
  set -euo pipefail
  base=$1 run=$2 archives=$3 repo=$4 commit=$5 apt_access=$6; shift 6
  root=$run/root
  mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/upper,workdir=$run/work" "$root"
  mount --bind "$archives" "$root/var/cache/apt/archives"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  mount -t tmpfs -o mode=755 tmpfs "$root/run"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  printf "%s\n" "$apt_access" >"$root/etc/apt/apt.conf.d/99korvane-machine"
  cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/korvane-machine-ca.crt"
  git clone --quiet --no-local --no-checkout "$repo" "$root/root/src"
  git -C "$root/root/src" -c advice.detachedHead=false checkout --quiet --detach "$commit"
  n=$1; shift
  exec chroot "$root" /usr/bin/env -i "${@:1:n}" bash -c "cd /root/src && exec \"\$@\"" command "${@:n+1}"
' test-in-debian "$base" "$run" "$cache/archives" "$repo" "$commit" "$apt_access" \
  "${#inner_env[@]}" "${inner_env[@]}" "${command[@]}" &
inner=$!
wait "$inner" || status=$?
inner=""

if [ "$status" -eq 0 ]; then
  echo "== $release: passed in $((SECONDS - started)) s"
else
  echo "== $release: FAILED (status $status) after $((SECONDS - started)) s" >&2
fi
exit "$status"
