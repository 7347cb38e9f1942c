# The drill's figures that the build and the scripts need, read from
# glossary/glossary.h, where each is stated once as
# "inline constexpr <type> <name> = <number>;".
#
#   include(cmake/figures.cmake)
#   brillowen_figure(kTextWidth width)    sets width to the figure
#
#   cmake -D FIGURE=kTextWidth -P cmake/figures.cmake
#                                         prints it on standard output
cmake_policy(VERSION 3.25)

set(brillowen_figures_header ${CMAKE_CURRENT_LIST_DIR}/../glossary/glossary.h)

# Sets out to the number that glossary/glossary.h gives name; fails when it
# gives none.
function(brillowen_figure name out)
  file(STRINGS ${brillowen_figures_header} line REGEX " ${name} = [0-9]+;")
  if(NOT line MATCHES " ${name} = ([0-9]+)")
    message(FATAL_ERROR "glossary/glossary.h states no figure ${name}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    # Read again when the header changes.
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                        ${brillowen_figures_header})
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT FIGURE)
    message(FATAL_ERROR "usage: cmake -D FIGURE=<name> -P cmake/figures.cmake")
  endif()
  brillowen_figure(${FIGURE} value)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${value})
endif()
