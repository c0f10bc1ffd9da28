# cmake -DOUTPUT=FILE.pot -P po/extract.cmake
# Extracts every application text marked for translation under src/, and the
# messages of tools/rovanta-info, with xgettext: the texts passed to _ (and to
# the translation parameter tr or translate of the view and map code, to osmTr
# of the map reader and to netTr of the map download), the information tree's
# row labels (the third argument of its add), table texts marked with N_, the
# singular and plural of countText, osmCountText and netCountText, and gettext
# and ngettext called directly.
get_filename_component(source_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE "${source_root}" "${source_root}/src/*.cpp" "${source_root}/src/*.h"
     "${source_root}/tools/rovanta-info/*.cpp")
list(SORT sources)
find_program(XGETTEXT xgettext REQUIRED)
execute_process(
  COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --package-name=Rovanta --default-domain=rovanta
          --keyword=_ --keyword=N_ --keyword=tr --keyword=translate --keyword=osmTr --keyword=netTr --keyword=add:3
          --keyword=countText:2,3 --keyword=osmCountText:2,3 --keyword=netCountText:2,3
          --add-comments=TRANSLATORS: --add-location=file --sort-by-file --output=${OUTPUT} ${sources}
  WORKING_DIRECTORY "${source_root}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
