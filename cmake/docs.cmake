# What a family reads, in the form each kind of package needs, written
# into doc/ of the build tree when CMake configures it:
#
#   guide-KIND.txt   the player's guide (doc/guide.txt) for KIND: windows,
#                    unix, debian or web; CR LF line ends for windows and
#                    web, whose guide is opened on Windows
#   LICENSE.txt      the licence with CR LF line ends
#   brillowen-KIND.6 the manual page (doc/brillowen.6.in) for KIND:
#                    windows, unix, debian or web (the last two are
#                    rendered as HTML for their .zips)
#   changelog, copyright
#                    the Debian package's, naming BRILLOWEN_MAINTAINER
set(BRILLOWEN_MAINTAINER "The Brillowen developers <brillowen@example.org>" CACHE STRING
    "The maintainer every package names; give a real address before publishing one")

set(docs ${PROJECT_BINARY_DIR}/doc)
set(guide_kinds windows unix debian web)
set(crlf_kinds windows web)  # the guides opened on Windows
set(manual_kinds windows unix debian web)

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

# Writes the player's guide for kind to path: the lines of doc/guide.txt
# after a line "::NAMES" whose NAMES hold kind or all, up to the next
# such line.
function(brillowen_guide kind path)
  set(source ${PROJECT_SOURCE_DIR}/doc/guide.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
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
      string(REPLACE " " ";" names "${CMAKE_MATCH_1}")
      foreach(name ${names})
        if(NOT name IN_LIST guide_kinds AND NOT name STREQUAL "all")
          message(FATAL_ERROR "${source}: no package named ${name} in ${line}")
        endif()
      endforeach()
      if(kind IN_LIST names OR "all" IN_LIST names)
        set(keep TRUE)
      else()
        set(keep FALSE)
      endif()
    elseif(keep)
      string(APPEND text "${line}")
    endif()
  endwhile()
  if(kind IN_LIST crlf_kinds)
    string(REPLACE "\n" "\r\n" text "${text}")
  endif()
  brillowen_write(${path} "${text}")
endfunction()

foreach(kind ${guide_kinds})
  brillowen_guide(${kind} ${docs}/guide-${kind}.txt)
endforeach()
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REPLACE "\n" "\r\n" licence "${licence}")
brillowen_write(${docs}/LICENSE.txt "${licence}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# Debian asks for documentation of more than 4 kB to be compressed.
file(SIZE ${docs}/guide-debian.txt size)
if(size GREATER 4096)
  set(debian_guide README.gz)
else()
  set(debian_guide README)
endif()

# Writes the manual page for kind, brillowen-KIND.6, from doc/brillowen.6.in
# with every word that differs from one kind to another given here:
#
#   VOLUME   the volume named in the page's header
#   COMMAND  the name the page is about
#   START    how to start it
#   STOP     how to stop it
#   PROMPT   the command line shown before a session
#   FILES    the files the package holds
#   LICENCE  where the licence is
#
# Each is required, so that no kind's page keeps a word of another's.
function(brillowen_manual kind)
  set(words VOLUME COMMAND START STOP PROMPT FILES LICENCE)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "${words}" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "brillowen_manual(${kind}): unknown ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT kind IN_LIST manual_kinds)
    message(FATAL_ERROR "brillowen_manual(${kind}): not one of ${manual_kinds}")
  endif()
  foreach(word ${words})
    if(NOT DEFINED arg_${word})
      message(FATAL_ERROR "brillowen_manual(${kind}): no ${word}")
    endif()
    set(MAN_${word} "${arg_${word}}")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/doc/brillowen.6.in ${docs}/brillowen-${kind}.6 @ONLY)
endfunction()

# What the exit status says, after the way the input ends on a kind.
function(brillowen_exit_status variable ended taker)
  set(${variable} "When it stops, it leaves a number for a script or a shortcut that
started it, its exit status:
0 when the answers ran out, as after ${ended};
1 when it could not read the answers or could not show its questions
(a full disk, or ${taker} that stopped taking them),
and it then says why in one line." PARENT_SCOPE)
endfunction()

# The words the two Linux kinds share.
brillowen_exit_status(linux_status Ctrl-D "a terminal or program")
set(linux_stop "Ctrl-D at the start of a line ends the input, and with it the drill;
so does closing the terminal.
Ctrl-C ends it at once.
${linux_status}")

brillowen_manual(unix
  VOLUME "Games Manual"
  COMMAND brillowen
  START ".PP
Start it in a terminal with
.B bin/brillowen
in the folder that its archive made, or with
.B brillowen
where it was installed for everyone on the computer.
It takes no options; anything typed after its name is ignored.
.PP
The program in the archive runs on any Linux computer with the processor
it was made for, however old:
.I brillowen-${PROJECT_VERSION}-linux-x86_64.tar.gz
for the usual PCs and laptops (Intel or AMD),
.I brillowen-${PROJECT_VERSION}-linux-aarch64.tar.gz
for a Raspberry Pi and other 64-bit ARM computers.
It needs nothing else installed, as it holds all it uses (the
.B file
command calls it
.IR \"static-pie linked\" )."
  STOP "${linux_stop}"
  PROMPT "$ brillowen"
  FILES ".TP
.I README
The player's guide, at the top of the folder that the archive made, and
as
.I share/doc/brillowen/README
below the folder that the program was installed to.
.TP
.I LICENSE
The licence, in the same two places."
  LICENCE ".I LICENSE
beside the player's guide.")

brillowen_manual(debian
  VOLUME "Games Manual"
  COMMAND brillowen
  START ".PP
Start it in a terminal with
.BR brillowen ;
it is installed as
.IR /usr/games/brillowen ,
which is the command to type where the terminal says that
.B brillowen
is not found, as it does for the administrator's account.
It takes no options; anything typed after its name is ignored."
  STOP "${linux_stop}"
  PROMPT "$ brillowen"
  FILES ".TP
.I /usr/share/doc/brillowen/${debian_guide}
The player's guide.
.TP
.I /usr/share/doc/brillowen/copyright
The licence."
  LICENCE ".IR /usr/share/doc/brillowen/copyright .")

# The .zips' pages are opened as web pages: no section number. Both .zips
# hold the same three documents beside what they play.
set(zip_documents ".TP
.I README.txt
The player's guide.
.TP
.I LICENSE.txt
The licence.
.TP
.I brillowen.html
This manual.")

brillowen_exit_status(windows_status "Ctrl-Z and Enter" "a program")
brillowen_manual(windows
  VOLUME "Brillowen"
  COMMAND brillowen.exe
  START ".PP
Start it with a double-click on
.BR brillowen.exe ,
or by typing
.B brillowen.exe
in a Command Prompt in its folder."
  STOP "Ctrl-Z then Enter at the start of a line ends the input, and with it the
drill; so does closing its window.
Ctrl-C ends it at once.
${windows_status}"
  PROMPT "> brillowen.exe"
  FILES ".TP
.I brillowen.exe
The program.
${zip_documents}"
  LICENCE ".IR LICENSE.txt ,
beside
.BR brillowen.exe .")

# How to open the page and put it on a tablet is the guide's, README.txt.
brillowen_manual(web
  VOLUME "Brillowen"
  COMMAND index.html
  START ".PP
Open
.I index.html
in a web browser; its guide,
.IR README.txt ,
says how, also on a tablet or a phone.
The answers are typed and sent with Enter, or tapped on the buttons under
the questions."
  STOP "Closing the tab or the browser window ends the drill.
Until then the tab keeps the game: a reload, going back to the page, or a
tab that the browser put away and opened again brings the same game back."
  PROMPT ".\\\" index.html opened in a web browser"
  FILES ".TP
.I index.html
The page; open it to play.
${zip_documents}"
  LICENCE ".IR LICENSE.txt ,
beside
.IR index.html .")

configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${docs}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${docs}/copyright @ONLY)
