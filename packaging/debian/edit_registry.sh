# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Prints the registry file with the class's entry in section [InprocServer32] set to entry, or
# removed when entry is empty; every other line as it was. Names match as the launcher reads
# them: any case, blanks around. The first section of that name counts.
edit_registry() {
  noeol=
  if [ -s "$1" ] && [ -n "$(tail -c 1 "$1")" ]; then noeol=1; fi
  LC_ALL=C awk -v class="$class" -v entry="$2" -v noeol="$noeol" '
    function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
    function bare(s) { sub(/\r$/, "", s); return trim(s) }
    function put(s) { out[++m] = s }
    { line[NR] = $0 }
    END {
      n = NR; cr = (n > 0 && line[1] ~ /\r$/) ? "\r" : ""
      header = 0; stop = n + 1
      for (i = 1; i <= n; i++) {
        t = bare(line[i])
        if (substr(t, 1, 1) != "[") continue
        if (header) { stop = i; break }
        name = substr(t, 2); p = index(name, "]"); if (p) name = substr(name, 1, p - 1)
        if (tolower(trim(name)) == "inprocserver32") header = i
      }
      first = 0; last = header
      for (i = header + 1; header && i < stop; i++) {
        t = bare(line[i]); p = index(t, "=")
        if (t == "" || substr(t, 1, 1) == ";" || !p) continue
        if (tolower(trim(substr(t, 1, p - 1))) == tolower(class)) { mine[i] = 1; if (!first) first = i }
        else last = i
      }
      m = 0; endm = -1
      for (i = 1; i <= n; i++) {
        if (i == first && entry != "") put(entry cr)
        else if (!mine[i]) put(line[i])
        else continue
        if (i == n) endm = m
        if (i == last && header && !first && entry != "") put(entry cr)
      }
      if (!header && entry != "") {
        if (n > 0 && bare(line[n]) != "") put(cr)
        put("[InprocServer32]" cr); put(entry cr)
      }
      for (i = 1; i <= m; i++)
        printf "%s%s", out[i], (i != endm || !noeol) ? "\n" : (i == m) ? "" : cr "\n"
    }' "$1"
}
