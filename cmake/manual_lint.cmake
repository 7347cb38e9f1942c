# Lints the manual page PAGE with MANDOC; any message at all fails.
execute_process(COMMAND "${MANDOC}" -T lint -W all "${PAGE}" RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "mandoc -T lint (status ${status}):\n${out}")
endif()
