# Runs at install time, once the prefix is known: the launcher entry names the program by its
# installed path, so the desktop starts it from a prefix the session's PATH lacks (a first
# install into ~/.local, whose bin folder joins the PATH only at the next login).
set(binary "${CMAKE_INSTALL_PREFIX}/${MEADOW_BINDIR}/meadow-archer")
if(binary MATCHES "[\"`$\\\\]")
    set(binary "meadow-archer")  # beyond the launcher's quoting: found through the PATH
elseif(NOT binary MATCHES "^[A-Za-z0-9/._+-]+$")
    # A launcher reads %d, %f and the like as codes to replace, quoted or not: %% is a '%'.
    string(REPLACE "%" "%%" binary "${binary}")
    set(binary "\"${binary}\"")  # spaces and the like stand inside quotes
endif()
file(READ "${MEADOW_DESKTOP_SOURCE}" entry)
string(REPLACE "Exec=meadow-archer" "Exec=${binary}" entry "${entry}")
get_filename_component(name "${MEADOW_DESKTOP_SOURCE}" NAME)
# Each destination stages its own copy: two installs of one build into different prefixes at
# once (a package's staging beside a player's own install) would otherwise write one file.
string(MD5 destination "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(stage "${MEADOW_DESKTOP_STAGE}/${destination}")
file(WRITE "${stage}/${name}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${MEADOW_DESKTOP_DIR}" TYPE FILE
     FILES "${stage}/${name}")
file(REMOVE_RECURSE "${stage}")
