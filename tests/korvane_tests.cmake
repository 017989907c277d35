# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# How the suite's tests are declared: one function for the tests of a Qt-free core (GoogleTest),
# one for the tests that need Qt (Qt Test), and the helpers they share.

# The test helpers, header-only, in tests/support/ under the namespace korvane_test.
add_library(korvane_test_support INTERFACE)
target_sources(korvane_test_support INTERFACE FILE_SET HEADERS BASE_DIRS "${PROJECT_SOURCE_DIR}" FILES
  "${PROJECT_SOURCE_DIR}/tests/support/accessibility_bus.h"
  "${PROJECT_SOURCE_DIR}/tests/support/calculation_test.h"
  "${PROJECT_SOURCE_DIR}/tests/support/calculator_window.h"
  "${PROJECT_SOURCE_DIR}/tests/support/display_servers.h"
  "${PROJECT_SOURCE_DIR}/tests/support/launcher_folder.h"
  "${PROJECT_SOURCE_DIR}/tests/support/memory_field.h"
  "${PROJECT_SOURCE_DIR}/tests/support/message_box_recorder.h"
  "${PROJECT_SOURCE_DIR}/tests/support/scratch.h"
  "${PROJECT_SOURCE_DIR}/tests/support/switch_rows.h"
  "${PROJECT_SOURCE_DIR}/tests/support/window_helpers.h")
target_link_libraries(korvane_test_support INTERFACE korvane_build korvane_calculator_table)

# A test program: its sources, linked with the test helpers and the libraries given, built after
# the targets it depends on.
function(_korvane_test_program name sources libraries definitions depends)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${libraries} korvane_test_support)
  if(definitions)
    target_compile_definitions(${name} PRIVATE ${definitions})
  endif()
  if(depends)
    add_dependencies(${name} ${depends})
  endif()
endfunction()

# korvane_add_core_test(<name> SOURCES <file>... LIBRARIES <target>...
#                       [DEFINITIONS <definition>...] [DEPENDS <target>...])
# A GoogleTest program whose cases are registered one by one.
function(korvane_add_core_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS")
  _korvane_test_program(${name} "${arg_SOURCES}" "${arg_LIBRARIES};GTest::gtest_main" "${arg_DEFINITIONS}"
    "${arg_DEPENDS}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS core)
endfunction()

# korvane_add_qt_test(<name>
#   [SOURCES <file>... | PROGRAM <target>]  the test program, built from SOURCES (with moc), or
#                                           the program of another test, run with other ARGS
#   [ARGS <arg>...]                         what the program is given: test functions, options
#   [LIBRARIES <target>...]                 linked besides Qt Test and the test helpers
#   [DEFINITIONS <definition>...]           compile definitions of the program
#   [DEPENDS <target>...]                   built before the program
#   [DISPLAY offscreen|xvfb|own]            offscreen (the default): Qt's platform without a
#                                           screen of any system; xvfb: on a virtual X server
#                                           of its own (tests/support/run_on_xvfb.sh); own: no
#                                           platform set, the test starts what it needs itself
#                                           (or needs none)
#   [ENVIRONMENT <variable=value>...]
#   [LEAKS <file>]                          LeakSanitizer's suppressions of the test's own, beside
#                                           the suite's for every Qt test (tests/system-leaks.supp)
#   [TIMEOUT <seconds>]
#   [SERIAL]                                runs alone: the test starts heavy programs of its own
#   [LABELS <label>...])
# Every test is labelled qt, its display and, when it runs alone, serial.
function(korvane_add_qt_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SERIAL" "PROGRAM;DISPLAY;TIMEOUT;LEAKS"
    "SOURCES;ARGS;LIBRARIES;DEFINITIONS;DEPENDS;ENVIRONMENT;LABELS")
  if(NOT arg_DISPLAY)
    set(arg_DISPLAY offscreen)
  endif()
  if(arg_SOURCES)
    set(arg_PROGRAM ${name})
    _korvane_test_program(${name} "${arg_SOURCES}" "${arg_LIBRARIES};Qt6::Test" "${arg_DEFINITIONS}" "${arg_DEPENDS}")
  elseif(NOT arg_PROGRAM)
    message(FATAL_ERROR "korvane_add_qt_test(${name}): SOURCES or PROGRAM")
  endif()

  # LeakSanitizer reads one file of suppressions: the suite's and the test's own, written as one
  # for the test. Its options given in ENVIRONMENT come after.
  set(_suppressions "${PROJECT_SOURCE_DIR}/tests/system-leaks.supp" ${arg_LEAKS})
  set(_text "")
  foreach(_file IN LISTS _suppressions)
    file(READ "${_file}" _part)
    string(APPEND _text "${_part}")
  endforeach()
  set(_leaks "${PROJECT_BINARY_DIR}/leaks/${name}.supp")
  file(CONFIGURE OUTPUT "${_leaks}" CONTENT "${_text}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_suppressions})
  set(_environment "")
  set(_leak_options "suppressions=${_leaks}")
  foreach(_variable IN LISTS arg_ENVIRONMENT)
    if(_variable MATCHES "^LSAN_OPTIONS=(.*)")
      string(APPEND _leak_options ":${CMAKE_MATCH_1}")
    else()
      list(APPEND _environment "${_variable}")
    endif()
  endforeach()
  list(APPEND _environment "LSAN_OPTIONS=${_leak_options}")
  if(arg_DISPLAY STREQUAL "offscreen")
    list(PREPEND _environment "QT_QPA_PLATFORM=offscreen")
    add_test(NAME ${name} COMMAND ${arg_PROGRAM} ${arg_ARGS})
  elseif(arg_DISPLAY STREQUAL "xvfb")
    list(PREPEND _environment "QT_QPA_PLATFORM=xcb")
    add_test(NAME ${name} COMMAND bash "${PROJECT_SOURCE_DIR}/tests/support/run_on_xvfb.sh" "${XVFB}"
      "$<TARGET_FILE:${arg_PROGRAM}>" ${arg_ARGS})
  elseif(arg_DISPLAY STREQUAL "own")
    add_test(NAME ${name} COMMAND ${arg_PROGRAM} ${arg_ARGS})
  else()
    message(FATAL_ERROR "korvane_add_qt_test(${name}): DISPLAY offscreen, xvfb or own, not ${arg_DISPLAY}")
  endif()

  set(_labels qt ${arg_DISPLAY} ${arg_LABELS})
  if(arg_SERIAL)
    list(APPEND _labels serial)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${_labels}")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_environment}")
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()

# The accessibility tests read the tree with pyatspi, which Debian packages for its own Python;
# another one first on PATH (pyenv, a virtual environment) may not have it.
set(KORVANE_ATSPI_PYTHON "/usr/bin/python3" CACHE FILEPATH "Python with pyatspi, for the accessibility tests")
