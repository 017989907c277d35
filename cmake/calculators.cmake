# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The table of the calculators (calculators.txt), read once when configuring. For each row it
# sets KORVANE_CALCULATOR_<program>_<COLUMN> (FOLDER, TITLE, CAPTION, COMMAND, COMMENT, KEYWORDS,
# the last a list), and lists the programs in KORVANE_CALCULATOR_PROGRAMS and their folders, each
# once, in KORVANE_CALCULATOR_FOLDERS, in the table's order. It writes, under generated/ in the
# build tree, what the tests and the benchmark read:
#   include/generated/calculators.h   the rows for C++ (korvane::kCalculators)
#   calculators.py                    the rows for Python (CALCULATORS)
#   calculator_programs.txt           the programs, one a line

# The menu's last button, after the calculators': the way out. menu.ini maps its command to the
# launcher's own "exit".
set(KORVANE_MENU_QUIT_CAPTION "Quitter")
set(KORVANE_MENU_QUIT_COMMAND "quitter")

function(_korvane_read_calculators table)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
  file(STRINGS "${table}" lines ENCODING UTF-8)
  set(columns PROGRAM FOLDER TITLE CAPTION COMMAND COMMENT KEYWORDS)
  set(programs)
  set(folders)
  set(commands)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(line MATCHES "[;\"\\\\]")
      message(FATAL_ERROR "${table}: a row holds a ';', a '\"' or a backslash: ${line}")
    endif()
    string(REPLACE "|" ";" cells "${line}")
    list(LENGTH cells count)
    if(NOT count EQUAL 7)
      message(FATAL_ERROR "${table}: a row has ${count} cells, not 7: ${line}")
    endif()
    foreach(i RANGE 6)
      list(GET cells ${i} cell)
      list(GET columns ${i} column)
      string(STRIP "${cell}" cell)
      if(cell STREQUAL "")
        message(FATAL_ERROR "${table}: ${column} is empty in: ${line}")
      endif()
      set(_${column} "${cell}")
    endforeach()
    if(NOT _PROGRAM MATCHES "^[a-z][a-z0-9_]*$" OR NOT _FOLDER MATCHES "^[a-z][a-z0-9_]*$"
       OR NOT _COMMAND MATCHES "^[a-z][a-z0-9_]*$")
      message(FATAL_ERROR "${table}: program, folder and command are lower-case names: ${line}")
    endif()
    if(_PROGRAM IN_LIST programs OR _COMMAND IN_LIST commands OR _COMMAND STREQUAL KORVANE_MENU_QUIT_COMMAND)
      message(FATAL_ERROR "${table}: ${_PROGRAM} or its command ${_COMMAND} is there twice")
    endif()
    list(APPEND programs "${_PROGRAM}")
    list(APPEND commands "${_COMMAND}")
    if(NOT _FOLDER IN_LIST folders)
      list(APPEND folders "${_FOLDER}")
    endif()
    string(REPLACE "," ";" keywords "${_KEYWORDS}")
    list(TRANSFORM keywords STRIP)
    set(_KEYWORDS "${keywords}")
    foreach(column IN LISTS columns)
      set(KORVANE_CALCULATOR_${_PROGRAM}_${column} "${_${column}}" PARENT_SCOPE)
    endforeach()
  endforeach()
  set(KORVANE_CALCULATOR_PROGRAMS "${programs}" PARENT_SCOPE)
  set(KORVANE_CALCULATOR_FOLDERS "${folders}" PARENT_SCOPE)
endfunction()

function(_korvane_write_calculator_tables out)
  set(cpp "")
  set(py "")
  set(txt "")
  foreach(program IN LISTS KORVANE_CALCULATOR_PROGRAMS)
    set(cells)
    foreach(column IN ITEMS PROGRAM FOLDER TITLE CAPTION COMMAND)
      list(APPEND cells "\"${KORVANE_CALCULATOR_${program}_${column}}\"")
    endforeach()
    list(JOIN cells ", " cells)
    string(APPEND cpp "    {${cells}},\n")
    string(APPEND py "    {\"program\": \"${program}\", \"folder\": \"${KORVANE_CALCULATOR_${program}_FOLDER}\", "
      "\"title\": \"${KORVANE_CALCULATOR_${program}_TITLE}\", \"caption\": \"${KORVANE_CALCULATOR_${program}_CAPTION}\", "
      "\"command\": \"${KORVANE_CALCULATOR_${program}_COMMAND}\"},\n")
    string(APPEND txt "${program}\n")
  endforeach()
  set(made "Made by the build from calculators.txt (cmake/calculators.cmake): change the table, not this.")
  file(CONFIGURE OUTPUT "${out}/include/generated/calculators.h" @ONLY CONTENT "// ${made}
#pragma once

#include <string_view>

namespace korvane {

struct CalculatorRow {
    const char* program;
    const char* folder;
    const char* title;
    const char* caption;
    const char* command;
};

// The calculators, in the menu's order.
inline constexpr CalculatorRow kCalculators[] = {
${cpp}};

// The row of a program, found when compiling: a program the table lacks stops the build.
consteval const CalculatorRow& Calculator(std::string_view program)
{
    for (const CalculatorRow& row : kCalculators) {
        if (program == row.program)
            return row;
    }
    throw \"no row of calculators.txt for this program\";
}

// The menu's last button, after the calculators': the way out.
inline constexpr const char* kQuitCaption = \"${KORVANE_MENU_QUIT_CAPTION}\";
inline constexpr const char* kQuitCommand = \"${KORVANE_MENU_QUIT_COMMAND}\";

}  // namespace korvane
")
  file(CONFIGURE OUTPUT "${out}/calculators.py" @ONLY CONTENT "# ${made}
SOURCE_DIR = \"${PROJECT_SOURCE_DIR}\"

# The calculators, in the menu's order.
CALCULATORS = [
${py}]
")
  file(CONFIGURE OUTPUT "${out}/calculator_programs.txt" @ONLY CONTENT "${txt}")
endfunction()

_korvane_read_calculators("${PROJECT_SOURCE_DIR}/calculators.txt")
set(KORVANE_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
_korvane_write_calculator_tables("${KORVANE_GENERATED_DIR}")
# What includes "generated/calculators.h".
add_library(korvane_calculator_table INTERFACE)
target_include_directories(korvane_calculator_table INTERFACE "${KORVANE_GENERATED_DIR}/include")
