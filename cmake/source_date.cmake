# rating_source_date_epoch(VAR): sets VAR to the time, in seconds since
# 1970, that the build writes down as its date:
#  1. SOURCE_DATE_EPOCH, when it is set;
#  2. the time of the last commit, when the source folder is the top of a git
#     work tree (sources unpacked inside another repository never take that
#     repository's history);
#  3. midnight UTC of the date of the newest release in CHANGELOG.md
#     ("## [1.0b] - 2026-12-13"), as in a source archive.
# Never the time of the build: two builds of one source give the same bytes.
function(rating_source_date_epoch var)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: $ENV{SOURCE_DATE_EPOCH}")
    endif()
    set(${var} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
    return()
  endif()

  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE top
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${CMAKE_SOURCE_DIR}" source)
      if(top STREQUAL source)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE epoch
                        OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
        if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
          set(${var} ${epoch} PARENT_SCOPE)
          return()
        endif()
      endif()
    endif()
  endif()

  rating_release_date_epoch(epoch)
  set(${var} ${epoch} PARENT_SCOPE)
endfunction()

# rating_release_date_epoch(VAR): sets VAR to midnight UTC of the date of the
# newest release in CHANGELOG.md, in seconds since 1970: the time of every
# file in the source archive (packaging/dist.sh).
function(rating_release_date_epoch var)
  file(READ ${CMAKE_SOURCE_DIR}/CHANGELOG.md changes)
  if(NOT changes MATCHES "\n## \\[[^]\n]+\\] - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])")
    message(FATAL_ERROR "The newest release in CHANGELOG.md has no date (## [version] - YYYY-MM-DD)")
  endif()
  # Days since 1970-01-01 of a date of the Gregorian calendar, counted from
  # March so that the leap day ends the year.
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "${CMAKE_MATCH_2}")
  math(EXPR d "${CMAKE_MATCH_3}")
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  if(m GREATER 2)
    math(EXPR mp "${m} - 3")
  else()
    math(EXPR mp "${m} + 9")
  endif()
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR epoch "${days} * 86400")
  set(${var} ${epoch} PARENT_SCOPE)
endfunction()
