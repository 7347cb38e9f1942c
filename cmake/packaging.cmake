# What is installed beside the program, and the packages CPack makes of it:
# a .tar.gz and a .deb for Linux, a .zip for Windows and one for the web.
set(page ${PROJECT_SOURCE_DIR}/doc/brillowen.6)
set(to_file ${PROJECT_SOURCE_DIR}/cmake/to_file.cmake)

if(EMSCRIPTEN)
  # The page, its script and the licence, which web/ installs.
elseif(WIN32)
  # Everything at the top of the folder, in the forms Windows opens.
  install(FILES README.md DESTINATION . RENAME README.txt)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
  if(MANDOC)
    add_custom_command(OUTPUT brillowen.html
                       COMMAND ${CMAKE_COMMAND} -DCOMMAND=${MANDOC}|-T|html -DINPUT=${page}
                               -DOUTPUT=brillowen.html -P ${to_file}
                       DEPENDS ${page} VERBATIM)
    add_custom_target(manual_html ALL DEPENDS brillowen.html)
    install(FILES ${PROJECT_BINARY_DIR}/brillowen.html DESTINATION .)
  else()
    message(STATUS "mandoc not found: the manual is not rendered as HTML (Debian package mandoc)")
  endif()
elseif(BRILLOWEN_DEBIAN_LAYOUT)
  # Debian's conventions: the manual page compressed, the copyright and
  # changelog in the package's documentation folder.
  find_program(GZIP gzip REQUIRED)
  set(gzip "${GZIP}|-9|-n|-c")
  add_custom_command(OUTPUT brillowen.6.gz
                     COMMAND ${CMAKE_COMMAND} -DCOMMAND=${gzip} -DINPUT=${page}
                             -DOUTPUT=brillowen.6.gz -P ${to_file}
                     DEPENDS ${page} VERBATIM)
  set(changelog ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
  add_custom_command(OUTPUT changelog.gz
                     COMMAND ${CMAKE_COMMAND} -DCOMMAND=${gzip} -DINPUT=${changelog}
                             -DOUTPUT=changelog.gz -P ${to_file}
                     DEPENDS ${changelog} VERBATIM)
  add_custom_target(debian_docs ALL DEPENDS brillowen.6.gz changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/brillowen.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES packaging/debian/copyright ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME brillowen)
set(CPACK_PACKAGE_VENDOR "The Brillowen developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drill of the meanings of music terms")
set(CPACK_PACKAGE_DESCRIPTION
    "Brillowen teaches a child the meanings of 126 music terms: the Italian, French
and German words and abbreviations for tempo, dynamics and manner of playing
that stand in a score. It runs in a text console. Level 1 asks whether a
meaning is a term's own, Level 2 asks which of four meanings is right, and a
block of 20 questions with 90 percent right answers passes a level. Wins are
counted.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
if(EMSCRIPTEN)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-web)
elseif(WIN32)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-windows-x86_64)
else()
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-linux-x86_64)
endif()

set(BRILLOWEN_MAINTAINER "The Brillowen developers <brillowen@example.org>" CACHE STRING
    "The maintainer named in the .deb; give a real address before publishing one")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BRILLOWEN_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
