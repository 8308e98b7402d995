# Installation: cmake --install <build> --prefix <prefix>, any prefix.
#
#   bin/velunor                          launcher: the player's game folder, then the game
#   lib/velunor/velunor                  the program, exactly the file the build made
#   share/velunor/velunor.dat, .bgi      read-only game files, linked into each game folder
#   share/applications/velunor.desktop   desktop entry
#   share/metainfo/io.velunor.Velunor.metainfo.xml   AppStream metadata, for software centres
#   share/icons/hicolor/N/apps/velunor.png   icons cut from the title picture
#   share/man/man6/velunor.6             manual page
#   share/doc/velunor/velunor.txt        the manual (velunor.doc) in UTF-8 with LF line ends
#
# Included from the top level once the program and the game files are defined.
include(GNUInstallDirs)

set(VELUNOR_INSTALL_PROGRAMDIR "lib/velunor" CACHE STRING
    "Folder of the program below the prefix (or absolute)")
set(VELUNOR_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/velunor" CACHE STRING
    "Folder of velunor.dat and velunor.bgi below the prefix (or absolute)")

# --version tells the project's version.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/shell/info_arguments.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS VELUNOR_VERSION="${PROJECT_VERSION}")
# --help names the manual where this prefix puts it. In a header of its own, which file(CONFIGURE)
# rewrites only when the text changes, so another prefix recompiles that one file, not the
# library (a definition of the target would change the flags of all its files).
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/install_paths.inc
     CONTENT "#define VELUNOR_MANUAL_PATH \"${CMAKE_INSTALL_FULL_DOCDIR}/velunor.txt\"\n")
target_include_directories(velunor_core PRIVATE ${CMAKE_BINARY_DIR}/generated)

# make uninstall takes away the folders an install made once they are empty, and only those:
# before anything is copied, every folder of the install that does not exist yet is added to
# install_folders.txt in the build (folders an earlier install made stay listed). A component
# of its own, so an install of the files alone (--component Unspecified) leaves the list be.
set(velunor_install_dirs ${VELUNOR_INSTALL_PROGRAMDIR} ${VELUNOR_INSTALL_DATADIR}
    ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo
    ${CMAKE_INSTALL_MANDIR}/man6 ${CMAKE_INSTALL_DOCDIR})
foreach(size 64 128 256)
  list(APPEND velunor_install_dirs ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "set(velunor_folders_list \"${CMAKE_BINARY_DIR}/install_folders.txt\")
set(velunor_install_dirs \"${velunor_install_dirs}\")" COMPONENT folders)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/note_install_folders.cmake COMPONENT folders)

# The program is installed as the very file the build made. velunor.dat holds a digest of
# that file and the start-up refuses any other, so an install(TARGETS) rule, which may strip
# (--strip) or rewrite the run path, would break the game. install(PROGRAMS) only copies.
install(PROGRAMS $<TARGET_FILE:velunor> DESTINATION ${VELUNOR_INSTALL_PROGRAMDIR})
install(FILES ${VELUNOR_GAME_DIR}/velunor.dat ${VELUNOR_GAME_DIR}/velunor.bgi
        DESTINATION ${VELUNOR_INSTALL_DATADIR})

# The launcher finds the program and the game files relative to its own place ($here), so
# the install can be moved as a whole; folders given as absolute paths stay absolute.
function(velunor_path_from_launcher out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  elseif(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH relative "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${dir}")
    set(${out} "$here/${relative}" PARENT_SCOPE)
  endif()
endfunction()
velunor_path_from_launcher(VELUNOR_LAUNCHER_DATA "${VELUNOR_INSTALL_DATADIR}")
velunor_path_from_launcher(VELUNOR_LAUNCHER_PROGRAM "${VELUNOR_INSTALL_PROGRAMDIR}/velunor")
configure_file(${CMAKE_SOURCE_DIR}/packaging/velunor.in ${CMAKE_BINARY_DIR}/packaging/velunor
               @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/velunor DESTINATION ${CMAKE_INSTALL_BINDIR})

# make play: the same launcher for the game of this build (absolute paths into the build's game
# folder), so a player of the build plays where the installed game plays, in their own folder.
set(VELUNOR_LAUNCHER_DATA ${VELUNOR_GAME_DIR})
set(VELUNOR_LAUNCHER_PROGRAM ${VELUNOR_GAME_DIR}/velunor)
configure_file(${CMAKE_SOURCE_DIR}/packaging/velunor.in ${CMAKE_BINARY_DIR}/play/velunor @ONLY)
add_custom_target(velunor_play DEPENDS velunor_game_files)
# make install installs what make play built.
add_dependencies(velunor_play velunor_icons velunor_manual)

# Icons in the common sizes, cut from the title picture in the velunor.dat just built.
set(VELUNOR_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
foreach(size 64 128 256)
  set(icon ${VELUNOR_ICON_DIR}/${size}x${size}/velunor.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELUNOR_ICON_DIR}/${size}x${size}
    COMMAND velunor_icon ${VELUNOR_GAME_DIR}/velunor.dat ${size} ${icon}
    DEPENDS velunor_icon velunor_game_files ${VELUNOR_GAME_DIR}/velunor.dat
    COMMENT "Icon ${size} x ${size} from the title picture")
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  list(APPEND icon_files ${icon})
endforeach()
add_custom_target(velunor_icons ALL DEPENDS ${icon_files})

install(FILES ${CMAKE_SOURCE_DIR}/packaging/velunor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/io.velunor.Velunor.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/docs/velunor.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VELUNOR_MANUAL_UTF8} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The install test runs cmake --install on this build, so everything installed must be built
# before it, and it must use the same cmake.
if(TARGET test_install)
  add_dependencies(test_install velunor_icons velunor_manual)
  target_compile_definitions(test_install PRIVATE VELUNOR_CMAKE_COMMAND="${CMAKE_COMMAND}"
                                                   VELUNOR_VERSION="${PROJECT_VERSION}")
endif()
