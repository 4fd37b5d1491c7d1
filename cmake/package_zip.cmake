# Run by cpack after it made its packages: packs a .zip again with Info-ZIP's
# zip, so that two builds of one commit give the same bytes. cpack's own .zip
# holds each file's access and change times, and its files in the order the
# file system lists them; this one holds the files in sorted order with their
# modification times alone (zip -X), in UTC.
find_program(RATING_ZIP zip)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.zip$")
    continue()
  endif()
  if(NOT RATING_ZIP)
    message(WARNING "zip is not installed: ${package} is left as cpack made it, not reproducible")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${CPACK_TEMPORARY_DIRECTORY}" "${CPACK_TEMPORARY_DIRECTORY}/*")
  list(SORT files)
  file(REMOVE "${package}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC "${RATING_ZIP}" -X -D -9 -q "${package}" -- ${files}
                  WORKING_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "zip ${package} failed (${status})")
  endif()
endforeach()
