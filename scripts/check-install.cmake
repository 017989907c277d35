# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

cmake_minimum_required(VERSION 3.25)
# Installs the build in BUILD_DIR into a scratch prefix and checks that the launcher finds all
# it needs beside itself, that the link in the search path leads to it, and that every menu
# entry starts its program by its full path. The prefix holds a blank, which the entries' command
# lines must quote.
set(prefix "${BUILD_DIR}/install check")
file(REMOVE_RECURSE "${prefix}")
# The prefix's registry already holds other classes and sections: installing adds the control's
# line to its section and keeps every other line.
set(registry "${prefix}/${SYSCONF_DIR}/xdg/korvane/classes.ini")
file(WRITE "${registry}" "; d'un autre logiciel\n[Autre]\nx=1\n[InprocServer32]\n{AUTRE}=/opt/autre.so\n")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(suite "${prefix}/${INSTALL_DIR}")
set(missing)
foreach(file IN LISTS PROGRAMS ITEMS Flash.ocx player.html ruffle/ruffle.js menu.swf menu.ini korvane_print.so)
  if(NOT EXISTS "${suite}/${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "missing from ${suite}: ${missing}")
endif()

# The control is registered for every user, by its installed path.
file(READ "${registry}" registered)
string(CONCAT expected "; d'un autre logiciel\n[Autre]\nx=1\n[InprocServer32]\n{AUTRE}=/opt/autre.so\n"
       "${FLASH_CLASS_ID}=${suite}/Flash.ocx\n")
if(NOT registered STREQUAL expected)
  message(FATAL_ERROR "${registry} holds:\n${registered}")
endif()

file(REAL_PATH "${prefix}/${BIN_DIR}/korvane" launcher)
file(REAL_PATH "${suite}/menu" expected)
if(NOT launcher STREQUAL expected)
  message(FATAL_ERROR "${prefix}/${BIN_DIR}/korvane leads to ${launcher}, not ${expected}")
endif()

# Whoever removes an install by its manifest removes the link too, but not the registry, which
# other software shares.
file(STRINGS "${BUILD_DIR}/install_manifest.txt" manifest)
foreach(file IN ITEMS "${prefix}/${BIN_DIR}/korvane" "${suite}/menu")
  if(NOT file IN_LIST manifest)
    message(FATAL_ERROR "install_manifest.txt lacks ${file}")
  endif()
endforeach()
if(registry IN_LIST manifest)
  message(FATAL_ERROR "install_manifest.txt lists the shared registry ${registry}")
endif()

find_program(VALIDATE desktop-file-validate REQUIRED)
foreach(program IN LISTS ENTRIES)
  set(entry "${prefix}/share/applications/${DESKTOP_ID_PREFIX}.${program}.desktop")
  if(NOT EXISTS "${entry}")
    message(FATAL_ERROR "no menu entry for ${program}: ${entry}")
  endif()
  if(program STREQUAL "menu")
    set(command "${prefix}/${BIN_DIR}/korvane")
  else()
    set(command "${suite}/${program}")
  endif()
  file(STRINGS "${entry}" exec REGEX "^Exec=")
  if(NOT exec STREQUAL "Exec=\"${command}\"")
    message(FATAL_ERROR "${entry}: ${exec}, not Exec=\"${command}\"")
  endif()
  execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${entry} is not a valid desktop entry")
  endif()
endforeach()
file(REMOVE_RECURSE "${prefix}")
