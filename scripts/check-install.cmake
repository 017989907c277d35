# Installs the build in BUILD_DIR into a scratch prefix and checks that the launcher finds all
# it needs beside itself, and that the link in the search path leads to it.
set(prefix "${BUILD_DIR}/install-check")
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(suite "${prefix}/${INSTALL_DIR}")
set(missing)
foreach(file IN LISTS PROGRAMS ITEMS Flash.ocx player.html ruffle/ruffle.js menu.swf menu.ini)
  if(NOT EXISTS "${suite}/${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "missing from ${suite}: ${missing}")
endif()

file(REAL_PATH "${prefix}/${BIN_DIR}/korvane" launcher)
file(REAL_PATH "${suite}/menu" expected)
if(NOT launcher STREQUAL expected)
  message(FATAL_ERROR "${prefix}/${BIN_DIR}/korvane leads to ${launcher}, not ${expected}")
endif()
file(REMOVE_RECURSE "${prefix}")
