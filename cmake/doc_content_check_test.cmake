# The content check's plays as a maintainer meets them, on the unix guide:
# - a work folder that an older check left, its sessions kept without
#   their error output, is played again, not refused;
# - a line width the program belies is refused with what was played: the
#   reads, the exit status, and what the program said on its error output.
#   cmake -D SAYS=doc_content_check.cmake -D TEXT=guide -D WRONG=guide-with-a-wrong-width
#         -D PROGRAM=brillowen -D VERSION=... -D MAINTAINER=... -D WORK=dir
#         -P doc_content_check_test.cmake
# Run with -D PLAY=program, the script is a program that says a line on
# its error output, then plays PLAY on its own input and output.
cmake_policy(VERSION 3.25)
if(PLAY)
  message(NOTICE "a complaint on the error output")
  execute_process(COMMAND ${PLAY} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PLAY} ended with status ${status}")
  endif()
  return()
endif()

file(REMOVE_RECURSE ${WORK})
set(failed "")
# Checks text as the program plays it, into result and said.
function(check text program work)
  execute_process(COMMAND ${CMAKE_COMMAND} -D TEXT=${text} -D KIND=unix -D DOC=guide
                          -D VERSION=${VERSION} "-D MAINTAINER=${MAINTAINER}"
                          "-D PROGRAM=${program}" -D WORK=${work} -P ${SAYS}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(result ${status} PARENT_SCOPE)
  set(said "${out}" PARENT_SCOPE)
endfunction()

check(${TEXT} "${PROGRAM}" ${WORK}/kept)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the guide did not pass its check:\n${said}")
endif()
file(GLOB kept_errors ${WORK}/kept/session-*.err)
if(NOT kept_errors)
  list(APPEND failed "no session kept its error output")
endif()
file(REMOVE ${kept_errors})
check(${TEXT} "${PROGRAM}" ${WORK}/kept)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/kept/session-1.err)
  list(APPEND failed "sessions kept without their error output were not played again:\n${said}")
endif()

check(${WRONG} "${CMAKE_COMMAND};-D;PLAY=${PROGRAM};-P;${CMAKE_CURRENT_LIST_FILE}" ${WORK}/wrong)
set(due "a line of [0-9]+ characters did not answer one question \\(3 reads, status 0, [0-9]+ characters shown, \"a complaint on the error output\" on its error output\\)")
if(result EQUAL 0 OR NOT said MATCHES "${due}")
  list(APPEND failed "the wrong width was not refused with what was played (status ${result}):\n${said}")
endif()

if(failed)
  list(JOIN failed "\n" failed)
  message(FATAL_ERROR "${failed}")
endif()
