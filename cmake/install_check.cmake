# Installs the build tree BUILD into a fresh prefix PREFIX, checks that the
# program, its manual page, guide and licence land there, and runs the
# installed program far enough to see its welcome, which names TERMS terms;
# then removes every file that the install manifest lists, and the folders
# that leaves empty, as the README's removal does, and checks that nothing
# is left of the prefix.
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
file(STRINGS "${BUILD}/install_manifest.txt" installed)
set(folders)
foreach(file IN LISTS installed)
  if(NOT file MATCHES "^${PREFIX}/")
    message(FATAL_ERROR "the install manifest names ${file}, outside ${PREFIX}")
  endif()
  file(REMOVE "${file}")
  get_filename_component(folder "${file}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()
# Each folder and those above it, up to the prefix, where left empty.
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  while(NOT folder STREQUAL PREFIX AND folder MATCHES "^${PREFIX}/")
    file(GLOB left "${folder}/*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${PREFIX}" "${PREFIX}/*")
if(left)
  message(FATAL_ERROR "left in ${PREFIX} after removing what the install manifest lists: ${left}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
