# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes one desktop entry when installing, once the prefix is known. In:
#   KORVANE_ENTRY_TEMPLATE  the entry with "@EXEC@" for its command line
#   KORVANE_ENTRY_FILE      where it goes, relative to the prefix
#   KORVANE_ENTRY_COMMAND   the program it starts, relative to the prefix
set(_program "${CMAKE_INSTALL_PREFIX}/${KORVANE_ENTRY_COMMAND}")
# A path of plain characters goes as it is; any other is one quoted argument, with '"', '`', '$'
# and '\' escaped, then every '\' doubled once more because Exec is a string value. A '%' is a
# field code there, so a literal one is written '%%'.
if(_program MATCHES "^[A-Za-z0-9/._+-]+$")
  set(_exec "${_program}")
else()
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" _exec "${_program}")
  string(REPLACE "\\" "\\\\" _exec "${_exec}")
  string(REPLACE "%" "%%" _exec "${_exec}")
  set(_exec "\"${_exec}\"")
endif()

file(READ "${KORVANE_ENTRY_TEMPLATE}" _entry)
string(REPLACE "@EXEC@" "${_exec}" _entry "${_entry}")
set(_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${KORVANE_ENTRY_FILE}")
message(STATUS "Installing: ${_file}")
file(WRITE "${_file}" "${_entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_file}")
