# A cross build (browser, Windows) takes the text console's glyphs from the native build's
# converter, which runs on this machine: HOST_GLYPHS_TOOL names it.
set(UNIFONT_HEX /usr/share/unifont/unifont.hex CACHE FILEPATH "GNU Unifont glyphs for the text console")

set(CONSOLE_GLYPHS ${CMAKE_BINARY_DIR}/generated/console_glyphs.inc)
add_custom_command(OUTPUT ${CONSOLE_GLYPHS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${HOST_GLYPHS_TOOL} ${UNIFONT_HEX} ${CONSOLE_GLYPHS}
  DEPENDS ${HOST_GLYPHS_TOOL} ${UNIFONT_HEX}
  COMMENT "Code page 437 console glyphs from GNU Unifont")
