# Renders the manual page PAGE with MANDOC as HTML into OUTPUT, in the
# page TEMPLATE (where @BODY@ stands for it and @VERSION@ for VERSION):
# headings and tagged items as text, not as links to themselves, and
# without the heading line of a manual page ("BRILLOWEN(6)"), which means
# nothing to a reader of a web page.
cmake_policy(VERSION 3.25)
execute_process(COMMAND "${MANDOC}" -T html -O fragment "${PAGE}" RESULT_VARIABLE status
                OUTPUT_VARIABLE body ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "mandoc -T html (status ${status}):\n${errors}")
endif()
string(FIND "${body}" "<div class=\"manual-text\">" start)
if(start EQUAL -1)
  message(FATAL_ERROR "mandoc -T html wrote no manual-text division")
endif()
string(SUBSTRING "${body}" ${start} -1 body)
file(READ "${TEMPLATE}" page)
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@BODY@" "${body}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
