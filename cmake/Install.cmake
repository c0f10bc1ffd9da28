# make install (PREFIX, DESTDIR): rovanta.bin lives beside its data folder in
# lib/rovanta, since the program finds its data root from its own directory;
# bin/rovanta.bin is a link to it (the base path SDL reports is the link's
# target). rovanta-info needs no data and goes straight into bin/. The
# desktop entry and the icon go where desktops look for them.
set(ROVANTA_INSTALL_HOME lib/rovanta)

# The desktop entry starts the program by its installed path, so a PREFIX
# outside the search path works too. The path is quoted there, and a prefix
# that cannot be quoted so is refused before anything is written.
install(CODE [[
  set(ROVANTA_EXEC "${CMAKE_INSTALL_PREFIX}/bin/rovanta.bin")
  foreach(unquotable "\"" "`" "\$" "\\" "\n")
    string(FIND "${ROVANTA_EXEC}" "${unquotable}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "The install prefix must not hold a quote, backquote, dollar, backslash or line break")
    endif()
  endforeach()
]])

install(TARGETS rovanta.bin RUNTIME DESTINATION ${ROVANTA_INSTALL_HOME})
install(TARGETS rovanta-info RUNTIME DESTINATION bin)
# build/data is also CMake's binary folder for data/: name what belongs to the program.
install(DIRECTORY ${ROVANTA_DATA_DIR}/fonts ${ROVANTA_DATA_DIR}/locale DESTINATION ${ROVANTA_INSTALL_HOME}/data)
install(DIRECTORY ${ROVANTA_DATA_DIR}/images DESTINATION ${ROVANTA_INSTALL_HOME}/data
        PATTERN ".drawn" EXCLUDE PATTERN "icon-*" EXCLUDE)
install(FILES ${ROVANTA_DATA_DIR}/test-track.gpx ${ROVANTA_DATA_DIR}/test-map.osm
        DESTINATION ${ROVANTA_INSTALL_HOME}/data)
# The manifest lists paths without DESTDIR, as CMake's own entries do.
install(CODE [[
  set(link "${CMAKE_INSTALL_PREFIX}/bin/rovanta.bin")
  message(STATUS "Installing: $ENV{DESTDIR}${link}")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(CREATE_LINK ../lib/rovanta/rovanta.bin "$ENV{DESTDIR}${link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
]])
# Made when the prefix is known, at install time.
install(CODE "configure_file(${CMAKE_SOURCE_DIR}/data/rovanta.desktop.in ${CMAKE_BINARY_DIR}/rovanta.desktop @ONLY)")
install(FILES ${CMAKE_BINARY_DIR}/rovanta.desktop DESTINATION share/applications)
foreach(size 48 128)
  install(FILES ${ROVANTA_DATA_DIR}/images/icon-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME rovanta.png)
endforeach()

# make uninstall: removes what the last install wrote (install_manifest.txt),
# below DESTDIR when that is set again.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing the installed files")
