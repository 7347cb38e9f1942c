# Installs the build tree BUILD into a fresh prefix PREFIX, checks that the
# program, its manual page, guide and licence land there, and runs the
# installed program far enough to see its welcome, which names TERMS terms.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

foreach(file ${PROGRAM} share/man/man6/brillowen.6 share/doc/brillowen/README
             share/doc/brillowen/LICENSE)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

execute_process(COMMAND "${PREFIX}/${PROGRAM}" INPUT_FILE /dev/null
                OUTPUT_VARIABLE out RESULT_VARIABLE status TIMEOUT 10)
string(FIND "${out}" "Welcome to Brillowen -- software to help you learn ${TERMS} music terms\n" at)
if(NOT status EQUAL 0 OR NOT at EQUAL 0)
  message(FATAL_ERROR "the installed program did not welcome (status ${status}):\n${out}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
