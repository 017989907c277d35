# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Prints the registry file with the class's entry in section [InprocServer32] set to entry, or
# removed when entry is empty; every other line as it was. Names match as the launcher reads
# them: any case, blanks around. The first section of that name counts.
edit_registry() {
  noeol=
  if [ -s "$1" ] && [ -n "$(tail -c 1 "$1")" ]; then noeol=1; fi
  # No awk functions: Debian's checker takes "function name(" for the shell's keyword.
  LC_ALL=C awk -v class="$class" -v entry="$2" -v noeol="$noeol" '
    { line[NR] = $0 }
    END {
      n = NR; cr = (n > 0 && line[1] ~ /\r$/) ? "\r" : ""
      header = 0; stop = n + 1
      # A line bare: its carriage return and its blanks at both ends gone.
      for (i = 1; i <= n; i++) {
        t = line[i]; sub(/\r$/, "", t); sub(/^[ \t]+/, "", t); sub(/[ \t]+$/, "", t); bare[i] = t
      }
      for (i = 1; i <= n; i++) {
        t = bare[i]
        if (substr(t, 1, 1) != "[") continue
        if (header) { stop = i; break }
        name = substr(t, 2); p = index(name, "]"); if (p) name = substr(name, 1, p - 1)
        sub(/^[ \t]+/, "", name); sub(/[ \t]+$/, "", name)
        if (tolower(name) == "inprocserver32") header = i
      }
      first = 0; last = header
      for (i = header + 1; header && i < stop; i++) {
        t = bare[i]; p = index(t, "=")
        if (t == "" || substr(t, 1, 1) == ";" || !p) continue
        key = substr(t, 1, p - 1); sub(/[ \t]+$/, "", key)
        if (tolower(key) == tolower(class)) { mine[i] = 1; if (!first) first = i }
        else last = i
      }
      m = 0; endm = -1
      for (i = 1; i <= n; i++) {
        if (i == first && entry != "") out[++m] = entry cr
        else if (!mine[i]) out[++m] = line[i]
        else continue
        if (i == n) endm = m
        if (i == last && header && !first && entry != "") out[++m] = entry cr
      }
      if (!header && entry != "") {
        if (n > 0 && bare[n] != "") out[++m] = cr
        out[++m] = "[InprocServer32]" cr; out[++m] = entry cr
      }
      for (i = 1; i <= m; i++)
        printf "%s%s", out[i], (i != endm || !noeol) ? "\n" : (i == m) ? "" : cr "\n"
    }' "$1"
}
