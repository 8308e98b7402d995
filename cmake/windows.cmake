# The Windows build, cross-compiled with MinGW-w64 (make windows):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DVELUNOR_HOST_BUILD=build -DVELUNOR_SDL2_PREFIX=<tools/windows/build-sdl2.sh's folder>
# The same game and platform sources, with the Win32 forms of the system primitives, the
# stored-deflate PNG writer and the portable SHA-256 in place of libpng and nettle, and SDL2.dll
# built from Debian's source. The code generators, the resource builder and the window icon are
# the native build's.
if(NOT VELUNOR_HOST_BUILD OR NOT VELUNOR_SDL2_PREFIX)
  message(FATAL_ERROR "the Windows build needs -DVELUNOR_HOST_BUILD=<native build folder> "
                      "and -DVELUNOR_SDL2_PREFIX=<SDL2 for Windows>")
endif()
set(HOST_GLYPHS_TOOL ${VELUNOR_HOST_BUILD}/velunor_unifont_cp437)
set(HOST_RESOURCES_TOOL ${VELUNOR_HOST_BUILD}/tools/velunor_resources)
set(HOST_WINDOW_ICON ${VELUNOR_HOST_BUILD}/generated/window_icon.cpp)
set(HOST_MANUAL ${VELUNOR_HOST_BUILD}/doc/velunor.txt)
set(VELUNOR_GAME_DIR ${CMAKE_BINARY_DIR}/game)
include(${CMAKE_CURRENT_LIST_DIR}/host_console_glyphs.cmake)

add_library(velunor_sdl2 SHARED IMPORTED)
set_target_properties(velunor_sdl2 PROPERTIES
  IMPORTED_LOCATION ${VELUNOR_SDL2_PREFIX}/bin/SDL2.dll
  IMPORTED_IMPLIB ${VELUNOR_SDL2_PREFIX}/lib/libSDL2.dll.a
  INTERFACE_INCLUDE_DIRECTORIES ${VELUNOR_SDL2_PREFIX}/include/SDL2)

# No X11 here: the window draws into SDL's own surface and waits in SDL's event wait.
file(GLOB WINDOW_SOURCES CONFIGURE_DEPENDS platform/window/*.cpp)
list(FILTER WINDOW_SOURCES EXCLUDE REGEX "/(canvas_window|x11_[^/]*|sdl_test_controller)\\.cpp$")
add_library(velunor_window STATIC ${WINDOW_SOURCES} ${CONSOLE_GLYPHS})
set_source_files_properties(platform/window/scaler.cpp PROPERTIES COMPILE_OPTIONS -O3)
target_include_directories(velunor_window PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
target_compile_definitions(velunor_window PRIVATE VELUNOR_ICON_ALWAYS_LINKED=1)
target_link_libraries(velunor_window PRIVATE velunor_sdl2)

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "(_posix|/start_win32|/png_encode_libpng|/sha256_nettle)\\.cpp$")
add_library(velunor_platform STATIC ${PLATFORM_SOURCES} ${CONSOLE_GLYPHS})
target_include_directories(velunor_platform PUBLIC ${CMAKE_SOURCE_DIR} PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(velunor_platform PRIVATE velunor_window)

# velunor.exe imports only the system's DLLs and SDL2.dll. It is stripped as it is linked:
# velunor.dat's integrity record describes the file as it ships.
function(velunor_windows_package)
  target_sources(velunor PRIVATE ${CMAKE_SOURCE_DIR}/platform/start_win32.cpp ${HOST_WINDOW_ICON})
  target_link_options(velunor PRIVATE -static -s)
  set_source_files_properties(${HOST_WINDOW_ICON} PROPERTIES GENERATED TRUE)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/shell/info_arguments.cpp
                              PROPERTIES COMPILE_DEFINITIONS VELUNOR_VERSION="${PROJECT_VERSION}")

  set(name velunor-${PROJECT_VERSION}-windows-x86_64)
  set(folder ${CMAKE_BINARY_DIR}/${name})
  set(zip ${CMAKE_BINARY_DIR}/${name}.zip)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  add_custom_command(
    OUTPUT ${VELUNOR_GAME_DIR}/velunor.dat ${VELUNOR_GAME_DIR}/velunor.bgi
    COMMAND ${HOST_RESOURCES_TOOL} --assets ${CMAKE_SOURCE_DIR}/assets --out ${VELUNOR_GAME_DIR}
            --program $<TARGET_FILE:velunor>
    DEPENDS velunor ${HOST_RESOURCES_TOOL} ${assets}
    COMMENT "Writing velunor.dat with the record of velunor.exe, and velunor.bgi")
  set(licences ${CMAKE_SOURCE_DIR}/COPYING ${VELUNOR_SDL2_PREFIX}/LICENSE.txt
               ${CMAKE_SOURCE_DIR}/tools/windows/README.txt)
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:velunor> ${VELUNOR_GAME_DIR}/velunor.dat
            ${VELUNOR_GAME_DIR}/velunor.bgi ${VELUNOR_SDL2_PREFIX}/bin/SDL2.dll ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${HOST_MANUAL} ${folder}/velunor.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/COPYING ${folder}/COPYING.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${VELUNOR_SDL2_PREFIX}/LICENSE.txt ${folder}/SDL2-LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tools/windows/README.txt ${folder}/README.txt
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS velunor ${VELUNOR_GAME_DIR}/velunor.dat ${VELUNOR_GAME_DIR}/velunor.bgi ${HOST_MANUAL}
            ${licences}
    COMMENT "Packing ${name}.zip")
  add_custom_target(velunor_zip ALL DEPENDS ${zip})
endfunction()
