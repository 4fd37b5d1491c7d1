# rating_package_documents(DIR): writes DIR/copyright, Debian's
# machine-readable copyright file, with the copyright line and the licence
# text of LICENSE; DIR/changelog, a Debian changelog entry for
# RATING_DEBIAN_VERSION holding the items of the newest release in
# CHANGELOG.md, by RATING_MAINTAINER at RATING_CHANGELOG_DATE; and
# DIR/rpm-changelog, the same entry as the .rpm's %changelog wants it, for
# release 1 of RATING_DEBIAN_VERSION (RPM orders 1.0~b before 1.0 too). Items
# of CHANGELOG.md are lines starting with "- " and their continuation lines
# (starting with two blanks); headings and other text are left out. Lines of
# CHANGELOG.md up to 78 columns give changelog lines up to 80.
# Writes FILE with CONTENT, leaving it untouched when it holds that already.
function(rating_write_if_changed file content)
  file(WRITE "${file}.new" "${content}")
  configure_file("${file}.new" "${file}" COPYONLY)
  file(REMOVE "${file}.new")
endfunction()

function(rating_package_documents dir)
  file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
  if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n")
    message(FATAL_ERROR "LICENSE has no copyright line")
  endif()
  set(copyright "${CMAKE_MATCH_1}")
  string(FIND "${licence}" "Permission is hereby granted" start)
  if(start LESS 0)
    message(FATAL_ERROR "LICENSE is not the MIT licence this file knows")
  endif()
  string(SUBSTRING "${licence}" ${start} -1 text)
  string(STRIP "${text}" text)
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  rating_write_if_changed(${dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: rating
Upstream-Contact: ${RATING_MAINTAINER}

Files: *
Copyright: ${copyright}
License: Expat
 ${text}
")

  file(READ ${CMAKE_SOURCE_DIR}/CHANGELOG.md changes)
  if(NOT changes MATCHES "\n## \\[([^]\n]+)\\][^\n]*\n(.*)")
    message(FATAL_ERROR "CHANGELOG.md names no release")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL RATING_VERSION)
    message(FATAL_ERROR "The newest release in CHANGELOG.md is ${CMAKE_MATCH_1}, not ${RATING_VERSION}")
  endif()
  set(items "\n${CMAKE_MATCH_2}")
  string(FIND "${items}" "\n## " end)
  string(SUBSTRING "${items}" 0 ${end} items)
  string(REGEX REPLACE "\n[^- \n][^\n]*" "" items "${items}")
  string(REGEX REPLACE "\n\n+" "\n" items "${items}")
  string(STRIP "${items}" rpm_items)
  string(TIMESTAMP rpm_date "%a %b %d %Y" UTC)
  rating_write_if_changed(${dir}/rpm-changelog
"* ${rpm_date} ${RATING_MAINTAINER} - ${RATING_DEBIAN_VERSION}-1
${rpm_items}
")
  string(REPLACE "\n  " "\n    " items "${items}")
  string(REPLACE "\n- " "\n  * " items "${items}")
  string(STRIP "${items}" items)
  rating_write_if_changed(${dir}/changelog
"rating (${RATING_DEBIAN_VERSION}) unstable; urgency=medium

  ${items}

 -- ${RATING_MAINTAINER}  ${RATING_CHANGELOG_DATE}
")
endfunction()
