# Runs good_input as the browser tests run it: the good answers, one of
# them made wrong and one the restart key when asked, and bad arguments
# refused with status 2.
#   cmake -D GOOD_INPUT=... -P good_input_check.cmake
cmake_policy(VERSION 3.25)

# The lines good_input prints for its arguments, as a list, in out.
function(lines out)
  execute_process(COMMAND ${GOOD_INPUT} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE text
                  ERROR_VARIABLE said)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "good_input ${ARGN}: status ${status}, said \"${said}\"")
  endif()
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

lines(good 7 3)
lines(wrong 7 3 1)
lines(restart 7 3 99 1)
list(GET good 0 first)
list(GET good 1 second)
if(NOT first MATCHES "^[TF]$" OR NOT second MATCHES "^[TF]$")
  message(SEND_ERROR "good answers \"${good}\" where two true/false answers are due")
endif()
list(GET wrong 0 wrongfirst)
list(GET wrong 1 wrongsecond)
if(NOT wrongfirst STREQUAL first OR wrongsecond STREQUAL second)
  message(SEND_ERROR "\"${wrong}\" where answer 1 alone differs from \"${good}\"")
endif()
list(GET restart 0 restartfirst)
list(GET restart 1 restartsecond)
if(NOT restartfirst STREQUAL first OR NOT restartsecond STREQUAL "R")
  message(SEND_ERROR "\"${restart}\" where answer 1 alone is R after \"${first}\"")
endif()

foreach(args "7" "7;3x" "x;3" "7;3;1,x" "7;3;1;1;2")
  execute_process(COMMAND ${GOOD_INPUT} ${args} RESULT_VARIABLE status ERROR_VARIABLE said)
  if(NOT status EQUAL 2 OR NOT said MATCHES "^usage: good_input")
    message(SEND_ERROR "good_input ${args}: status ${status}, said \"${said}\"")
  endif()
endforeach()
