# The icon tool, and the window's icon compiled into the program.
#
# The icon is cut from the title picture of velunor.dat, but the game's velunor.dat is written
# after the program is linked (its integrity record describes the program file). The pictures
# do not depend on the program, so the icon comes from a velunor.dat of its own, whose record
# describes the resource builder instead and which nothing else reads.
add_executable(velunor_icon ${CMAKE_SOURCE_DIR}/packaging/velunor_icon.cpp
                            ${CMAKE_SOURCE_DIR}/platform/png_file.cpp
                            ${CMAKE_SOURCE_DIR}/platform/side_file.cpp
                            ${CMAKE_SOURCE_DIR}/platform/os_files_posix.cpp
                            ${CMAKE_SOURCE_DIR}/platform/png_encode_libpng.cpp)
target_include_directories(velunor_icon PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(velunor_icon PRIVATE PNG::PNG)

file(GLOB_RECURSE VELUNOR_ICON_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(VELUNOR_ICON_PICTURES ${CMAKE_BINARY_DIR}/icon-pictures)
set(VELUNOR_WINDOW_ICON ${CMAKE_BINARY_DIR}/generated/window_icon.cpp)
add_custom_command(OUTPUT ${VELUNOR_WINDOW_ICON}
  COMMAND velunor_resources --assets ${CMAKE_SOURCE_DIR}/assets --out ${VELUNOR_ICON_PICTURES}
          --program $<TARGET_FILE:velunor_resources>
  COMMAND velunor_icon ${VELUNOR_ICON_PICTURES}/velunor.dat 64 ${VELUNOR_WINDOW_ICON}
  DEPENDS velunor_resources velunor_icon ${VELUNOR_ICON_ASSETS}
  COMMENT "Window icon from the title picture")
target_sources(velunor PRIVATE ${VELUNOR_WINDOW_ICON})
