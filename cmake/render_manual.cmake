# Renders a manual page as HTML: runs RENDERER (its words separated by "|")
# on INPUT and writes what it prints to OUTPUT. A renderer that dates its page
# takes the date from SOURCE_DATE_EPOCH, given here, so that the page is the
# same in every build of one commit.
#
# cmake -DRENDERER=... -DINPUT=... -DOUTPUT=... -DSOURCE_DATE_EPOCH=... -P render_manual.cmake
string(REPLACE "|" ";" command "${RENDERER}")
set(ENV{SOURCE_DATE_EPOCH} "${SOURCE_DATE_EPOCH}")
execute_process(COMMAND ${command} INPUT_FILE "${INPUT}" OUTPUT_FILE "${OUTPUT}.new"
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.new")
  message(FATAL_ERROR "Rendering ${INPUT} failed (${status}):\n${errors}")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
