# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Desktop integration: menu entries for the programs.

# Desktop file names are reverse domain names under the product's address (korvane.example).
set(KORVANE_DESKTOP_ID_PREFIX "example.korvane")
# The one program icon, in the hicolor theme under this name.
set(KORVANE_ICON_NAME "korvane")

# korvane_desktop_entry(<program> NAME <name> COMMENT <text> [GENERIC_NAME <text>]
#                       KEYWORDS <word>... CATEGORIES <category>... COMMAND <path>)
# installs share/applications/<prefix>.<program>.desktop, which starts COMMAND (relative to the
# install prefix). The command's full path is known only when installing (cmake --install
# --prefix, or the package's /usr), so the entry is written then.
function(korvane_desktop_entry program)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;COMMENT;GENERIC_NAME;COMMAND" "KEYWORDS;CATEGORIES")
  foreach(_required IN ITEMS NAME COMMENT COMMAND KEYWORDS CATEGORIES)
    if(NOT arg_${_required})
      message(FATAL_ERROR "korvane_desktop_entry(${program}): ${_required} is missing")
    endif()
  endforeach()
  # Values are single-line strings; a list item must not hold the list separator.
  foreach(_value IN ITEMS "${arg_NAME}" "${arg_COMMENT}" "${arg_GENERIC_NAME}" ${arg_KEYWORDS} ${arg_CATEGORIES})
    if(_value MATCHES "[\n\r\t;\\\\]")
      message(FATAL_ERROR "korvane_desktop_entry(${program}): \"${_value}\" holds a line break, a tab, a backslash or a ';'")
    endif()
  endforeach()

  set(_id "${KORVANE_DESKTOP_ID_PREFIX}.${program}")
  list(JOIN arg_KEYWORDS ";" _keywords)
  list(JOIN arg_CATEGORIES ";" _categories)
  set(_text "[Desktop Entry]\nType=Application\nVersion=1.4\nName=${arg_NAME}\n")
  if(arg_GENERIC_NAME)
    string(APPEND _text "GenericName=${arg_GENERIC_NAME}\n")
  endif()
  string(APPEND _text "Comment=${arg_COMMENT}\nKeywords=${_keywords};\nCategories=${_categories};\n"
    "Icon=${KORVANE_ICON_NAME}\nExec=@EXEC@\nTerminal=false\n")
  set(_template "${PROJECT_BINARY_DIR}/packaging/applications/${_id}.desktop.in")
  # Rewritten only when it changes, so that a new configure does not make it newer.
  set(_old "")
  if(EXISTS "${_template}")
    file(READ "${_template}" _old)
  endif()
  if(NOT _old STREQUAL _text)
    file(WRITE "${_template}" "${_text}")
  endif()

  install(CODE "
    set(KORVANE_ENTRY_TEMPLATE \"${_template}\")
    set(KORVANE_ENTRY_FILE \"${CMAKE_INSTALL_DATADIR}/applications/${_id}.desktop\")
    set(KORVANE_ENTRY_COMMAND \"${arg_COMMAND}\")
    include(\"${PROJECT_SOURCE_DIR}/packaging/install-desktop-entry.cmake\")
  ")
  set_property(GLOBAL APPEND PROPERTY KORVANE_DESKTOP_ENTRIES ${program})
endfunction()
