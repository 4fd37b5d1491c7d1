# Run by cpack after it made its packages: packs a .zip or a .tar.gz again,
# so that two builds of one source give the same bytes. cpack's own archives
# hold each file's access and change times, the builder's user and group,
# and the files in the order the file system lists them. These hold the
# files in sorted order with their modification times alone, in UTC: the
# .zip with Info-ZIP's zip (zip -X), the .tar.gz with GNU tar, owned by root,
# compressed by gzip without a name or a time.
find_program(RATING_ZIP zip)
find_program(RATING_TAR NAMES gtar tar)
find_program(RATING_GZIP gzip)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.zip$")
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
  elseif(package MATCHES "\\.tar\\.gz$")
    if(NOT RATING_TAR OR NOT RATING_GZIP)
      message(FATAL_ERROR "The tarball needs GNU tar and gzip")
    endif()
    # The temporary folder holds the package's one top folder.
    get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
    get_filename_component(parent "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
    file(REMOVE "${package}")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env TZ=UTC LC_ALL=C "${RATING_TAR}" --sort=name --format=gnu
              --owner=0 --group=0 --numeric-owner --mode=u+w,go-w,a+rX
              --mtime=@${CPACK_RATING_SOURCE_DATE_EPOCH} -cf - -- "${top}"
      COMMAND "${RATING_GZIP}" -9n
      WORKING_DIRECTORY "${parent}" OUTPUT_FILE "${package}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "tar ${package} failed (${status})")
    endif()
  endif()
endforeach()
