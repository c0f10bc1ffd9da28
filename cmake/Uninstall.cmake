# [DESTDIR=STAGE] cmake -DMANIFEST=build/install_manifest.txt -P cmake/Uninstall.cmake
# Removes every file the last install listed (below DESTDIR, like the
# install itself), then the folders of the
# program's own lib/rovanta tree that are left empty; shared folders such as
# bin/ or share/applications/ stay.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} does not exist (run make install first)")
endif()
file(STRINGS "${MANIFEST}" installed)
set(folders)
foreach(entry IN LISTS installed)
  set(file "$ENV{DESTDIR}${entry}")
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  endif()
  string(REGEX MATCH "^.*/lib/rovanta" home "${file}")
  if(home)
    list(APPEND folders "${home}")
  endif()
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(home IN LISTS folders)
  file(GLOB_RECURSE left LIST_DIRECTORIES false "${home}/*")
  if(NOT left AND IS_DIRECTORY "${home}")
    file(REMOVE_RECURSE "${home}")
  endif()
endforeach()
file(REMOVE "${MANIFEST}")
