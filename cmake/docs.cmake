# What a family reads, in the form each kind of package needs, written
# into doc/ of the build tree when CMake configures it:
#
#   guide-KIND.txt   the player's guide (doc/guide.txt) for KIND; CR LF
#                    line ends where packaging/kinds says crlf
#   brillowen-KIND.6 the manual page (doc/brillowen.6.in) for KIND
#   help.html        the page's help (doc/help.html.in), which the web
#                    page holds
#   published/, unpublished/
#                    those three as published at the tests' address,
#                    BRILLOWEN_TEST_PAGE_URL, and as published nowhere
#   LICENSE.txt      the licence with CR LF line ends
#   changelog, copyright
#                    the Debian package's, naming BRILLOWEN_MAINTAINER
#
# Where BRILLOWEN_PAGE_URL names the address at which the page is
# published, every text sends a tablet or a phone there first.
#
# The kinds are those of packaging/kinds. The three texts are varied the
# same way: a line that starts with two colons names the kinds that the
# lines below it are for (or all), and whether the page is published (an
# " if published" or " if unpublished" at its end), up to the next such
# line, and is itself left out, as is everything before the first; then
# @NAME@ is replaced by the value of the variable NAME, as configure_file
# does.
set(BRILLOWEN_MAINTAINER "" CACHE STRING
    "Whom a family asks for help, as Name <address>: the guides, the manuals and the .deb name them. Empty: none given, and the texts say that this copy was built from the sources and names no one")
set(BRILLOWEN_PAGE_URL "" CACHE STRING
    "The https:// address at which the maintainer publishes the web page: the guides, the manuals and the page's help send a tablet or a phone there first. Empty: none, and the texts say how to put the page on a web space of one's own")

set(docs ${PROJECT_BINARY_DIR}/doc)

# The table of packaging/kinds: brillowen_kinds (each kind once),
# crlf_kinds and html_kinds.
set(kinds_table ${PROJECT_SOURCE_DIR}/packaging/kinds)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kinds_table})
file(STRINGS ${kinds_table} rows REGEX "^[a-z]")
set(brillowen_kinds "")
set(crlf_kinds "")
set(html_kinds "")
foreach(row ${rows})
  string(REGEX REPLACE "[ \t]+" ";" row "${row}")
  list(LENGTH row columns)
  if(NOT columns EQUAL 5)
    message(FATAL_ERROR "${kinds_table}: not five columns: ${row}")
  endif()
  list(GET row 0 kind)
  list(GET row 1 ends)
  list(GET row 2 manual)
  list(APPEND brillowen_kinds ${kind})
  if(ends STREQUAL "crlf")
    list(APPEND crlf_kinds ${kind})
  elseif(NOT ends STREQUAL "lf")
    message(FATAL_ERROR "${kinds_table}: line ends ${ends}, neither crlf nor lf")
  endif()
  if(manual STREQUAL "html")
    list(APPEND html_kinds ${kind})
  elseif(NOT manual STREQUAL "page")
    message(FATAL_ERROR "${kinds_table}: manual ${manual}, neither page nor html")
  endif()
endforeach()
list(REMOVE_DUPLICATES brillowen_kinds)
list(REMOVE_DUPLICATES crlf_kinds)
list(REMOVE_DUPLICATES html_kinds)

# Where a family asks for help, in the guide's words (BRILLOWEN_HELP) and
# the manual's (BRILLOWEN_HELP_PAGE); and the maintainer of the .deb,
# whose fields need an address: one that cannot be written to, named as
# none, where none was given.
if(BRILLOWEN_MAINTAINER STREQUAL "")
  set(BRILLOWEN_HELP "This copy was built from the sources and names no one to ask for
help: ask the one who gave it to you.")
  set(BRILLOWEN_HELP_PAGE "${BRILLOWEN_HELP}")
  set(BRILLOWEN_DEBIAN_MAINTAINER "No maintainer given <none@brillowen.invalid>")
  set(BRILLOWEN_CONTACT_FIELD "")
elseif(BRILLOWEN_MAINTAINER MATCHES "^[A-Za-z0-9][^<>@,\"]* <[^<> @,\"]+@[^<> @,\"]+\\.[^<> @,\"]+>$")
  set(BRILLOWEN_HELP "Ask the one who made this copy of Brillowen:

    ${BRILLOWEN_MAINTAINER}")
  set(BRILLOWEN_HELP_PAGE "Ask the one who made this copy of Brillowen:
${BRILLOWEN_MAINTAINER}.")
  set(BRILLOWEN_DEBIAN_MAINTAINER "${BRILLOWEN_MAINTAINER}")
  set(BRILLOWEN_CONTACT_FIELD "\nUpstream-Contact: ${BRILLOWEN_MAINTAINER}")
else()
  message(FATAL_ERROR "BRILLOWEN_MAINTAINER \"${BRILLOWEN_MAINTAINER}\": not Name <address>")
endif()

# Writes text to path, or leaves path alone when it holds text already.
# (The bytes are compared: reading a file as text drops its CRs.)
function(brillowen_write path text)
  if(EXISTS ${path})
    file(READ ${path} old HEX)
    string(HEX "${text}" new)
    if(old STREQUAL new)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()

include(${PROJECT_SOURCE_DIR}/cmake/page_url.cmake)
brillowen_check_page_url("${BRILLOWEN_PAGE_URL}")

# How the page goes on a home screen once it is open from an https://
# address, browser by browser: "BROWSER|STEPS", the steps in the guide's
# lines; and what it does from then on. Each text takes them in its own
# form: BRILLOWEN_HOME_SCREEN, the guide's list and paragraph;
# BRILLOWEN_HOME_SCREEN_PAGE, the manual's; and BRILLOWEN_HOME_SCREEN_HTML,
# the page's help.
set(brillowen_home_screen
    "Android, Chrome|tap the menu (the three dots at the top right),\nthen \"Add to Home screen\" or \"Install app\", then \"Install\"."
    "Android, Firefox|tap the menu (the three dots), then \"Add to Home\nscreen\" or \"Add app to Home screen\", then \"Add\"."
    "iPad or iPhone, Safari|tap the Share button (a square with an\narrow pointing up), then \"Add to Home Screen\", then \"Add\".")
set(BRILLOWEN_HOME_SCREEN "")
set(BRILLOWEN_HOME_SCREEN_PAGE "")
set(BRILLOWEN_HOME_SCREEN_HTML "")
foreach(row ${brillowen_home_screen})
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 browser)
  list(GET row 1 steps)
  string(REPLACE "\n" "\n  " indented "${steps}")
  string(APPEND BRILLOWEN_HOME_SCREEN "- ${browser}: ${indented}\n")
  string(APPEND BRILLOWEN_HOME_SCREEN_PAGE ".IP \\(bu 2\n${browser}: ${steps}\n")
  string(REPLACE "\n" " " steps "${steps}")
  string(APPEND BRILLOWEN_HOME_SCREEN_HTML "<li>${browser}: ${steps}</li>\n")
endforeach()
set(offline "After that first visit it opens from its icon and plays without a
network, and whenever there is a network it brings its updates by
itself.")
string(APPEND BRILLOWEN_HOME_SCREEN "\n${offline}")
string(APPEND BRILLOWEN_HOME_SCREEN_PAGE ".PP\n${offline}")
set(BRILLOWEN_HOME_SCREEN_HTML "<ul>\n${BRILLOWEN_HOME_SCREEN_HTML}</ul>\n<p>${offline}</p>")

# Sets variable to the text of source for kind: its lines after a line
# "::NAMES" whose NAMES hold kind or all, up to the next such line, with
# @NAME@ filled in. A line "::NAMES if published" (or "if unpublished")
# also asks that BRILLOWEN_PAGE_URL be set (or be empty).
function(brillowen_text variable source kind)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  if(BRILLOWEN_PAGE_URL STREQUAL "")
    set(publishing unpublished)
  else()
    set(publishing published)
  endif()
  file(READ ${source} rest)
  set(text "")
  set(keep FALSE)
  while(NOT rest STREQUAL "")
    string(FIND "${rest}" "\n" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "${source} does not end with a line break")
    endif()
    math(EXPR length "${end} + 1")
    string(SUBSTRING "${rest}" 0 ${length} line)
    string(SUBSTRING "${rest}" ${length} -1 rest)
    if(line MATCHES "^::([a-z ]+)\n$")
      set(condition "")
      set(names "${CMAKE_MATCH_1}")
      if(names MATCHES "^(.*) if (published|unpublished)$")
        set(names "${CMAKE_MATCH_1}")
        set(condition "${CMAKE_MATCH_2}")
      endif()
      string(REPLACE " " ";" names "${names}")
      foreach(name ${names})
        if(NOT name IN_LIST brillowen_kinds AND NOT name STREQUAL "all")
          message(FATAL_ERROR "${source}: no kind of package named ${name} in ${line}")
        endif()
      endforeach()
      if((kind IN_LIST names OR "all" IN_LIST names)
         AND (condition STREQUAL "" OR condition STREQUAL publishing))
        set(keep TRUE)
      else()
        set(keep FALSE)
      endif()
    elseif(keep)
      string(APPEND text "${line}")
    endif()
  endwhile()
  string(REGEX MATCHALL "@[A-Za-z_]+@" names "${text}")
  foreach(name ${names})
    string(REPLACE "@" "" name "${name}")
    if(NOT DEFINED ${name})
      message(FATAL_ERROR "${source}: @${name}@ names no variable of the build")
    endif()
  endforeach()
  string(CONFIGURE "${text}" text @ONLY)
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# Writes into folder every kind's guide (guide-KIND.txt), manual page
# (brillowen-KIND.6) and the page's help (help.html), as published at url
# (none where it is empty).
function(brillowen_texts folder url)
  set(BRILLOWEN_PAGE_URL "${url}")
  foreach(kind ${brillowen_kinds})
    brillowen_text(text ${PROJECT_SOURCE_DIR}/doc/guide.txt ${kind})
    if(kind IN_LIST crlf_kinds)
      string(REPLACE "\n" "\r\n" text "${text}")
    endif()
    brillowen_write(${folder}/guide-${kind}.txt "${text}")
  endforeach()
  # Debian asks for documentation of more than 4 kB to be compressed; the
  # manual names the guide as the .deb holds it.
  file(SIZE ${folder}/guide-debian.txt size)
  if(size GREATER 4096)
    set(BRILLOWEN_DEBIAN_GUIDE README.gz)
  else()
    set(BRILLOWEN_DEBIAN_GUIDE README)
  endif()
  set(BRILLOWEN_DEBIAN_GUIDE ${BRILLOWEN_DEBIAN_GUIDE} PARENT_SCOPE)
  foreach(kind ${brillowen_kinds})
    brillowen_text(text ${PROJECT_SOURCE_DIR}/doc/brillowen.6.in ${kind})
    brillowen_write(${folder}/brillowen-${kind}.6 "${text}")
  endforeach()
  brillowen_text(text ${PROJECT_SOURCE_DIR}/doc/help.html.in web)
  brillowen_write(${folder}/help.html "${text}")
endfunction()

# The same texts as published at an address of the tests' own, and as
# published nowhere, for the tests of what each says in either case.
set(BRILLOWEN_TEST_PAGE_URL "https://brillowen.example.org/play/")
brillowen_texts(${docs}/published "${BRILLOWEN_TEST_PAGE_URL}")
brillowen_texts(${docs}/unpublished "")
# And as this build publishes the page, last, so that the manual's name of
# the .deb's guide is this build's.
brillowen_texts(${docs} "${BRILLOWEN_PAGE_URL}")

file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REPLACE "\n" "\r\n" licence "${licence}")
brillowen_write(${docs}/LICENSE.txt "${licence}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${docs}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${docs}/copyright @ONLY)
