# build/data: the default font, the test-mode track and map (written by the
# same generator that makes the built-in sample) and the viewer's pictures.
include(${CMAKE_CURRENT_LIST_DIR}/font.cmake)

set(ROVANTA_DATA_FONT ${ROVANTA_DATA_DIR}/fonts/Vera.ttf)
set(ROVANTA_TEST_TRACK ${ROVANTA_DATA_DIR}/test-track.gpx)
set(ROVANTA_TEST_MAP ${ROVANTA_DATA_DIR}/test-map.osm)

add_custom_command(OUTPUT ${ROVANTA_DATA_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ROVANTA_DATA_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${ROVANTA_VERA_TTF} ${ROVANTA_DATA_FONT}
  DEPENDS ${ROVANTA_VERA_TTF}
  COMMENT "Copying the default font into the data directory")

add_custom_command(OUTPUT ${ROVANTA_TEST_TRACK}
  COMMAND rovanta-sample-gpx --test-track ${ROVANTA_TEST_TRACK}
  DEPENDS rovanta-sample-gpx
  COMMENT "Generating the test-mode track")

# The viewer's pictures under data/images/, drawn by tools/viewer-images.
set(ROVANTA_IMAGES_STAMP ${ROVANTA_DATA_DIR}/images/.drawn)
add_custom_command(OUTPUT ${ROVANTA_IMAGES_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ROVANTA_DATA_DIR}/images
  # Cairo's text keeps fontconfig's caches to the end; in the sanitizer
  # build that one-shot allocation is no leak worth failing the build for.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:rovanta-viewer-images> ${ROVANTA_DATA_DIR}/images
  COMMAND ${CMAKE_COMMAND} -E touch ${ROVANTA_IMAGES_STAMP}
  DEPENDS rovanta-viewer-images
  COMMENT "Drawing the viewer's pictures")

add_custom_command(OUTPUT ${ROVANTA_TEST_MAP}
  COMMAND rovanta-sample-gpx --test-map ${ROVANTA_TEST_MAP}
  DEPENDS rovanta-sample-gpx
  COMMENT "Generating the test-mode map")

add_custom_target(rovanta-data-files DEPENDS ${ROVANTA_DATA_FONT} ${ROVANTA_TEST_TRACK} ${ROVANTA_TEST_MAP} ${ROVANTA_IMAGES_STAMP})
add_dependencies(rovanta-data rovanta-data-files)
