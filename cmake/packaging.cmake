# What is installed beside the program, and the packages CPack makes of it:
# a .tar.gz and a .deb for Linux, a .zip for Windows and one for the web.
# Each holds the player's guide and the manual in the form that fits it
# (cmake/docs.cmake writes them into doc/ of the build tree).
include(${PROJECT_SOURCE_DIR}/cmake/docs.cmake)
set(to_file ${PROJECT_SOURCE_DIR}/cmake/to_file.cmake)

# The manual for kind as a web page, brillowen.html at the package's top.
function(brillowen_manual_html kind)
  if(NOT MANDOC)
    # Only a build that makes no package gets here (see CMakeLists.txt).
    message(STATUS "mandoc not found: the manual is not rendered as HTML (Debian package mandoc)")
    return()
  endif()
  set(page ${docs}/brillowen-${kind}.6)
  set(template ${PROJECT_SOURCE_DIR}/doc/manual.html.in)
  add_custom_command(OUTPUT brillowen.html
                     COMMAND ${CMAKE_COMMAND} -D MANDOC=${MANDOC} -D PAGE=${page}
                             -D TEMPLATE=${template} -D VERSION=${PROJECT_VERSION}
                             -D OUTPUT=brillowen.html -P
                             ${PROJECT_SOURCE_DIR}/cmake/manual_html.cmake
                     DEPENDS ${page} ${template} ${PROJECT_SOURCE_DIR}/cmake/manual_html.cmake
                     VERBATIM)
  add_custom_target(manual_html ALL DEPENDS brillowen.html)
  install(FILES ${PROJECT_BINARY_DIR}/brillowen.html DESTINATION .)
endfunction()

# The manual page for kind, linted by mandoc as the build makes the
# package, which then holds no page that mandoc has a word against.
function(brillowen_manual_lint kind)
  if(NOT MANDOC)
    return()
  endif()
  set(page ${docs}/brillowen-${kind}.6)
  set(lint ${PROJECT_SOURCE_DIR}/cmake/manual_lint.cmake)
  add_custom_command(OUTPUT manual-lint.stamp
                     COMMAND ${CMAKE_COMMAND} -D MANDOC=${MANDOC} -D PAGE=${page} -P ${lint}
                     COMMAND ${CMAKE_COMMAND} -E touch manual-lint.stamp
                     DEPENDS ${page} ${lint} VERBATIM)
  add_custom_target(manual_lint ALL DEPENDS manual-lint.stamp)
endfunction()

if(EMSCRIPTEN)
  # Beside the page and its script, which web/ installs.
  install(FILES ${docs}/guide-web.txt DESTINATION . RENAME README.txt)
  install(FILES ${docs}/LICENSE.txt DESTINATION .)
  brillowen_manual_html(web)
elseif(WIN32)
  # Everything at the top of the folder, in the forms Windows opens.
  install(FILES ${docs}/guide-windows.txt DESTINATION . RENAME README.txt)
  install(FILES ${docs}/LICENSE.txt DESTINATION .)
  brillowen_manual_html(windows)
elseif(BRILLOWEN_DEBIAN_LAYOUT)
  # Debian's conventions: the manual page, the changelog and any large
  # document compressed; the copyright beside them.
  brillowen_manual_lint(debian)
  find_program(GZIP gzip REQUIRED)
  set(compressed "")
  function(brillowen_gzip from to)
    add_custom_command(OUTPUT ${to}
                       COMMAND ${CMAKE_COMMAND} -DCOMMAND=${GZIP}|-9|-n|-c -DINPUT=${from}
                               -DOUTPUT=${to} -P ${to_file}
                       DEPENDS ${from} VERBATIM)
    set(compressed ${compressed} ${PROJECT_BINARY_DIR}/${to} PARENT_SCOPE)
  endfunction()
  brillowen_gzip(${docs}/brillowen-debian.6 brillowen.6.gz)
  brillowen_gzip(${docs}/changelog changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/brillowen.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${docs}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(BRILLOWEN_DEBIAN_GUIDE STREQUAL "README.gz")
    brillowen_gzip(${docs}/guide-debian.txt README.gz)
    install(FILES ${PROJECT_BINARY_DIR}/README.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  else()
    install(FILES ${docs}/guide-debian.txt DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README)
  endif()
  add_custom_target(debian_docs ALL DEPENDS ${compressed})
else()
  brillowen_manual_lint(unix)
  install(FILES ${docs}/brillowen-unix.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
          RENAME brillowen.6)
  install(FILES ${docs}/guide-unix.txt DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The .tar.gz also holds the guide and the licence at its top, where a
  # parent looks first; an install into a prefix leaves them out.
  install(FILES ${docs}/guide-unix.txt DESTINATION . RENAME README COMPONENT top
          EXCLUDE_FROM_ALL)
  install(FILES LICENSE DESTINATION . COMPONENT top EXCLUDE_FROM_ALL)
  set(CPACK_INSTALL_CMAKE_PROJECTS
      "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/;${PROJECT_BINARY_DIR};${PROJECT_NAME};top;/")
endif()

set(CPACK_PACKAGE_NAME brillowen)
set(CPACK_PACKAGE_VENDOR "The Brillowen developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drill of the meanings of music terms")
set(CPACK_PACKAGE_DESCRIPTION
    "Brillowen teaches a child the meanings of 126 music terms: the Italian, French
and German words and abbreviations for tempo, dynamics and manner of playing
that stand in a score. Level 1 asks whether a meaning is a term's own, Level 2
asks which of four meanings is right, and a block of 20 questions with at least
90 percent right answers passes a level. Wins are counted. It is played in a
terminal. To install it, type sudo apt install ./brillowen_${PROJECT_VERSION}_amd64.deb
in a terminal in the folder that holds the package (the ./ is needed); then
type brillowen to start it.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
if(EMSCRIPTEN)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-web)
elseif(WIN32)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-windows-x86_64)
else()
  set(CPACK_PACKAGE_FILE_NAME
      ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
endif()

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BRILLOWEN_DEBIAN_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
