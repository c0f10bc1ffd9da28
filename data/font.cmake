# Where the default font comes from: Debian's ttf-bitstream-vera package.
# The program embeds it and the data directory carries a copy, so the build
# stops here when it is missing rather than producing a program without text.
set(ROVANTA_VERA_TTF /usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf
  CACHE FILEPATH "Bitstream Vera Sans (Vera.ttf), the built-in default font")
if(NOT EXISTS ${ROVANTA_VERA_TTF})
  message(FATAL_ERROR "Default font not found: ${ROVANTA_VERA_TTF}\n"
    "Install the Debian package ttf-bitstream-vera (sh tools/install-deps.sh) "
    "or set ROVANTA_VERA_TTF to the file Vera.ttf.")
endif()
