# Checks that the committed seed sessions of the fuzzer are the ones
# fuzz_seeds makes for the glossary as it stands, file for file, and that
# fuzz_seeds refuses to run without its folder.
#   cmake -D FUZZ_SEEDS=... -D CORPUS=... -D WORK=... -P fuzz_seeds_check.cmake
cmake_policy(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${FUZZ_SEEDS} ${WORK} RESULT_VARIABLE status ERROR_VARIABLE said
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fuzz_seeds ${WORK}: status ${status}, said \"${said}\"")
endif()

set(remake "remake them with `cmake --build --preset default --target remake_fuzz_seeds`")
file(GLOB made RELATIVE ${WORK} ${WORK}/*)
file(GLOB committed RELATIVE ${CORPUS} ${CORPUS}/*)
if(NOT made)
  message(FATAL_ERROR "fuzz_seeds wrote no seed into ${WORK}")
endif()
if(NOT made STREQUAL committed)
  message(FATAL_ERROR "${CORPUS} holds \"${committed}\", fuzz_seeds makes \"${made}\": ${remake}")
endif()
foreach(seed IN LISTS made)
  file(SHA256 ${WORK}/${seed} want)
  file(SHA256 ${CORPUS}/${seed} have)
  if(NOT want STREQUAL have)
    message(SEND_ERROR "${CORPUS}/${seed} is not what fuzz_seeds makes of the glossary: ${remake}")
  endif()
endforeach()

execute_process(COMMAND ${FUZZ_SEEDS} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
if(NOT status EQUAL 2 OR NOT said MATCHES "usage: fuzz_seeds DIR")
  message(SEND_ERROR "fuzz_seeds without its folder: status ${status}, said \"${said}\"")
endif()
