# Run by cpack once the files of a package are in place, before it packs
# them: every file and folder gets the time RATING_SOURCE_DATE_EPOCH (that of
# the last commit), not that of the build, so that two builds of one commit
# give the same package.
set(root "${CPACK_TEMPORARY_DIRECTORY}")
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_RATING_SOURCE_DATE_EPOCH}")
string(TIMESTAMP stamp "%Y%m%d%H%M.%S" UTC)
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/*")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC touch -h -t ${stamp} ${entries} "${root}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Setting the time of the packaged files failed (${status})")
endif()
