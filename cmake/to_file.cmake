# Runs COMMAND (its words joined by "|") with INPUT as its standard input and OUTPUT as its
# standard output; fails when the command fails or prints any complaint.
string(REPLACE "|" ";" COMMAND "${COMMAND}")
execute_process(COMMAND ${COMMAND} INPUT_FILE "${INPUT}" OUTPUT_FILE "${OUTPUT}"
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${COMMAND} (status ${status}):\n${errors}")
endif()
