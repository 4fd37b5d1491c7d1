# Installs the manual page, filled in for the folder it is installed in: it
# names the examples' folder and the starter rating.ini as they are
# installed, for example /usr/share/doc/rating/examples from the .deb. The
# tarball's page (RATING_RELOCATABLE) names them relative to the folder the
# archive is unpacked in, which no build can know. Where gzip is there, the
# page is compressed with the most compression and without a name or a time
# stamp, as Debian wants it. Run by `cmake --install` (and by cpack);
# CMakeLists.txt sets the RATING_ variables before it.
foreach(dir MANDIR DOCDIR DATADIR)
  if(RATING_RELOCATABLE AND NOT dir MATCHES "^MANDIR$")
    set(${dir} "${RATING_INSTALL_${dir}}")
  elseif(IS_ABSOLUTE "${RATING_INSTALL_${dir}}")
    set(${dir} "${RATING_INSTALL_${dir}}")
  else()
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${RATING_INSTALL_${dir}}")
  endif()
endforeach()
string(REPLACE "-" "\\-" RATING_EXAMPLES_ROFF ".I ${DOCDIR}/examples/")
string(REPLACE "-" "\\-" RATING_STARTER_ROFF ".I ${DATADIR}/rating.ini")
if(RATING_RELOCATABLE)
  string(APPEND RATING_EXAMPLES_ROFF "\nin the folder the archive was unpacked in")
  string(APPEND RATING_STARTER_ROFF "\nin the folder the archive was unpacked in")
endif()
set(RATING_MANUAL_WINDOWS 0)  # the Unix manual
set(page "${RATING_MANUAL_STAGE}/rating.1")
configure_file("${RATING_MANUAL_PAGE_IN}" "${page}" @ONLY)
if(RATING_GZIP)
  execute_process(COMMAND "${RATING_GZIP}" -9nf "${page}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed (${status})")
  endif()
  set(page "${page}.gz")
endif()
file(INSTALL DESTINATION "${MANDIR}/man1" TYPE FILE FILES "${page}")
