# The browser build (emcmake cmake -S . -B build-web -DVELUNOR_HOST_BUILD=build): the same
# game and platform sources, the canvas window in place of SDL, and no libpng, nettle or threads.
# The code generators, the resource builder and the icon tool are host programs, taken from
# the native build.
if(NOT VELUNOR_HOST_BUILD)
  message(FATAL_ERROR "the web build needs -DVELUNOR_HOST_BUILD=<native build folder>")
endif()
set(HOST_GLYPHS_TOOL ${VELUNOR_HOST_BUILD}/velunor_unifont_cp437)
set(HOST_RESOURCES_TOOL ${VELUNOR_HOST_BUILD}/tools/velunor_resources)
set(HOST_PAGE_KEYS_TOOL ${VELUNOR_HOST_BUILD}/tools/velunor_page_keys)
set(HOST_ICON_TOOL ${VELUNOR_HOST_BUILD}/velunor_icon)
set(VELUNOR_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(VELUNOR_GAME_DIR ${VELUNOR_SITE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/host_console_glyphs.cmake)

# The canvas enlarges the picture with the window's own painter and scaler.
file(GLOB WINDOW_SOURCES CONFIGURE_DEPENDS platform/window/canvas_*.cpp)
list(APPEND WINDOW_SOURCES platform/window/frame_painter.cpp platform/window/frame_rows.cpp
  platform/window/scaler.cpp)
add_library(velunor_window STATIC ${WINDOW_SOURCES})
target_include_directories(velunor_window PRIVATE ${CMAKE_SOURCE_DIR})

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS platform/*.cpp platform/web/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "_win32\\.cpp$")
list(REMOVE_ITEM PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/platform/png_encode_libpng.cpp
  ${CMAKE_SOURCE_DIR}/platform/sha256_nettle.cpp)
add_library(velunor_platform STATIC ${PLATFORM_SOURCES} ${CONSOLE_GLYPHS})
target_include_directories(velunor_platform PUBLIC ${CMAKE_SOURCE_DIR} PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(velunor_platform PRIVATE velunor_window)

# velunor.js and velunor.wasm, with the data files and the page beside them. The program's
# waits sleep through ASYNCIFY, so the tab gives its time back while the game waits; the page
# (platform/web/) starts it as createVelunor().
function(velunor_web_site)
  set_target_properties(velunor PROPERTIES SUFFIX ".js")
  target_link_options(velunor PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sMODULARIZE=1 -sEXPORT_NAME=createVelunor
    -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web,node
    "-sEXPORTED_FUNCTIONS=_main,_VelunorPageHidden,_VelunorShownPicture,_VelunorPresentPicture,_malloc,_free"
    "-sEXPORTED_RUNTIME_METHODS=FS,ENV")

  set(web ${CMAKE_SOURCE_DIR}/platform/web)
  set(page ${web}/index.html ${web}/page.js ${web}/sw.js ${web}/manifest.webmanifest)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set(icons)
  foreach(size 64 192 512)
    list(APPEND icons ${VELUNOR_SITE_DIR}/icon-${size}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${VELUNOR_SITE_DIR}/velunor.dat ${VELUNOR_SITE_DIR}/velunor.bgi
           ${VELUNOR_SITE_DIR}/index.html ${VELUNOR_SITE_DIR}/page.js ${VELUNOR_SITE_DIR}/sw.js
           ${VELUNOR_SITE_DIR}/manifest.webmanifest ${icons}
    COMMAND ${HOST_RESOURCES_TOOL} --assets ${CMAKE_SOURCE_DIR}/assets --out ${VELUNOR_SITE_DIR}
            --program ${VELUNOR_SITE_DIR}/velunor.wasm
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html ${web}/manifest.webmanifest ${VELUNOR_SITE_DIR}
    COMMAND ${HOST_PAGE_KEYS_TOOL} ${web}/page.js ${VELUNOR_SITE_DIR}/page.js
    COMMAND ${HOST_ICON_TOOL} ${VELUNOR_SITE_DIR}/velunor.dat 64 ${VELUNOR_SITE_DIR}/icon-64.png
    COMMAND ${HOST_ICON_TOOL} ${VELUNOR_SITE_DIR}/velunor.dat 192 ${VELUNOR_SITE_DIR}/icon-192.png
    COMMAND ${HOST_ICON_TOOL} ${VELUNOR_SITE_DIR}/velunor.dat 512 ${VELUNOR_SITE_DIR}/icon-512.png
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${web} -DSITE=${VELUNOR_SITE_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/web_site_files.cmake
    DEPENDS velunor ${HOST_RESOURCES_TOOL} ${HOST_PAGE_KEYS_TOOL} ${HOST_ICON_TOOL} ${page} ${assets}
            ${CMAKE_SOURCE_DIR}/cmake/web_site_files.cmake
    COMMENT "The site: velunor.dat with the record of velunor.wasm, velunor.bgi, the page with the program's keys, its icons and service worker")
  add_custom_target(velunor_site ALL
    DEPENDS ${VELUNOR_SITE_DIR}/velunor.dat ${VELUNOR_SITE_DIR}/index.html)
endfunction()
