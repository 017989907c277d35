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

# The machine's last two processors, or nothing on a machine of two or fewer.
last_two_cpus() {
  local count
  count=$(nproc --all)
  [ "$count" -gt 2 ] && echo "$((count - 2)),$((count - 1))"
  return 0
}

cpus_in_use() {
  echo "$(nproc) of $(nproc --all) processors ($(taskset -cp $$ | sed 's/.*: //'))"
}
