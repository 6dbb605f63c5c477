# Runs at install time, after the game folder is in place: writes the menu
# entries GLZ_MENU_ENTRIES with this install's paths (the game folder
# PREFIX/GLZ_GAME_INSTALL_DIR, the starter in PREFIX/GLZ_STARTER_INSTALL_DIR)
# into GLZ_ENTRY_BINARY and installs them into PREFIX/share/applications/Glimmaze;
# then refreshes the desktop's menu caches where they exist (a plain install,
# not one staged with DESTDIR).

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(prefix MATCHES "[\r\n\t]")
  message(FATAL_ERROR "The install prefix must not hold a line break or a tab: ${prefix}")
endif()
set(game_folder "${prefix}/${GLZ_GAME_INSTALL_DIR}")

# A desktop entry's string value: backslashes doubled.
function(entry_string value out)
  string(REPLACE "\\" "\\\\" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# An Exec line's program: a literal percent sign doubled, then quoted (with
# the four characters the quoting rule reserves escaped), then as a string.
function(entry_exec program out)
  string(REPLACE "%" "%%" program "${program}")
  string(REPLACE "\\" "\\\\" program "${program}")
  string(REPLACE "\"" "\\\"" program "${program}")
  string(REPLACE "`" "\\`" program "${program}")
  string(REPLACE "$" "\\$" program "${program}")
  entry_string("\"${program}\"" quoted)
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

entry_string("${game_folder}" GAME_FOLDER)
entry_string("${game_folder}/Glimmaze" GAME_PROGRAM)
entry_exec("${prefix}/${GLZ_STARTER_INSTALL_DIR}/glimmaze" STARTER_EXEC)
entry_exec("${game_folder}/GlimmazeUninst" UNINSTALLER_EXEC)
entry_exec("${game_folder}/game" LAUNCHER_EXEC)

set(entries)
foreach(name ${GLZ_MENU_ENTRIES})
  configure_file("${GLZ_ENTRY_SOURCE}/${name}.desktop.in" "${GLZ_ENTRY_BINARY}/${name}.desktop" @ONLY)
  list(APPEND entries "${GLZ_ENTRY_BINARY}/${name}.desktop")
endforeach()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications/Glimmaze" TYPE FILE FILES ${entries})

if("$ENV{DESTDIR}" STREQUAL "")
  find_program(GLZ_UPDATE_DESKTOP_DATABASE update-desktop-database)
  find_program(GLZ_UPDATE_ICON_CACHE gtk-update-icon-cache)
  if(GLZ_UPDATE_DESKTOP_DATABASE AND EXISTS "${prefix}/share/applications/mimeinfo.cache")
    execute_process(COMMAND "${GLZ_UPDATE_DESKTOP_DATABASE}" -q "${prefix}/share/applications")
  endif()
  if(GLZ_UPDATE_ICON_CACHE AND EXISTS "${prefix}/share/icons/hicolor/icon-theme.cache")
    execute_process(COMMAND "${GLZ_UPDATE_ICON_CACHE}" -q -t -f "${prefix}/share/icons/hicolor")
  endif()
endif()
