# SPDX-FileCopyrightText: 2027 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the benchmarks. pin_to_cpus DEFAULT: from here on the benchmark's shell, and every
# process it starts (Xvfb and the programs measured), runs on the processors BENCH_CPUS names,
# in taskset's list syntax ("2,3", "4-5"), or on DEFAULT when BENCH_CPUS is unset. An empty list
# leaves them wherever the scheduler puts them. cpus_in_use says which ones, for the report.
pin_to_cpus() {
  local list=${BENCH_CPUS-$1}
  [ -n "$list" ] || return 0
  taskset -cp "$list" $$ >/dev/null
}

# The last two of the processors this shell may run on (a container's cpuset may leave out
# some), or nothing when it may run on two or fewer.
last_two_cpus() {
  local allowed=() part
  for part in $(sed -n 's/^Cpus_allowed_list:\s*//p' /proc/$$/status | tr , ' '); do
    if [[ $part == *-* ]]; then
      mapfile -t -O "${#allowed[@]}" allowed < <(seq "${part%-*}" "${part#*-}")
    else
      allowed+=("$part")
    fi
  done
  [ "${#allowed[@]}" -gt 2 ] && echo "${allowed[-2]},${allowed[-1]}"
  return 0
}

cpus_in_use() {
  echo "$(nproc) of $(nproc --all) processors ($(taskset -cp $$ | sed 's/.*: //'))"
}
