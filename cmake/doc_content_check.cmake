# Checks what a package's player's guide or manual says, for the kind of
# package it is in (windows, unix, debian or web):
#
#   cmake -D TEXT=FILE -D KIND=KIND -D DOC=guide|manual [-D FORM=roff|html] -P doc_content_check.cmake
#
# The guide is plain text; the manual is a manual page (FORM roff, the
# default) or the web page made of it (FORM html). With MANDOC, TEMPLATE
# and HTML given, the manual page TEXT is first rendered into HTML as the
# package build renders it, and that page is checked. Tags and roff's
# requests are dropped and every run of blanks and line breaks read as one
# blank before the phrases below are looked for.
cmake_policy(VERSION 3.25)
set(kinds windows unix debian web)
if(NOT KIND IN_LIST kinds OR NOT DOC MATCHES "^(guide|manual)$")
  message(FATAL_ERROR "usage: -D TEXT=FILE -D KIND=windows|unix|debian|web -D DOC=guide|manual")
endif()
if(NOT FORM)
  set(FORM roff)
endif()
if(MANDOC)
  execute_process(COMMAND ${CMAKE_COMMAND} -D MANDOC=${MANDOC} -D PAGE=${TEXT}
                          -D TEMPLATE=${TEMPLATE} -D VERSION=0 -D OUTPUT=${HTML} -P
                          ${CMAKE_CURRENT_LIST_DIR}/manual_html.cmake
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the manual was not rendered as HTML")
  endif()
  set(TEXT ${HTML})
  set(FORM html)
endif()

file(READ "${TEXT}" text)
if(DOC STREQUAL "manual" AND FORM STREQUAL "roff")
  # man shows the heading's last field, the volume, atop every page: on
  # Linux that of section 6.
  string(REGEX MATCH "(^|\n)\\.TH [^\n]*" heading "${text}")
  string(REGEX MATCH "\"[^\"]*\"$" volume "${heading}")
  if(KIND MATCHES "^(unix|debian)$" AND NOT volume STREQUAL "\"Games Manual\"")
    set(wrong_volume "the heading's volume: ${volume} where section 6 gives \"Games Manual\"")
  endif()
  string(REGEX REPLACE "(^|\n)\\.\\\\\"[^\n]*" "\\1" text "${text}")  # comments
  string(REGEX REPLACE "(^|\n)\\.[A-Za-z]+" "\\1" text "${text}")  # requests and macros
  string(REPLACE "\\&" "" text "${text}")
  string(REPLACE "\\-" "-" text "${text}")
  string(REPLACE "\"" "" text "${text}")
elseif(FORM STREQUAL "html")
  string(REGEX REPLACE "<[^>]*>" "" text "${text}")
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&#39;" "'" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " text " ${text} ")
string(REPLACE " ," "," text "${text}")  # roff's blank between alternating fonts

# Phrases every guide and every manual must hold: what each key does, the
# restart key, the blocks and levels, Level 2's numbers, the shared
# meanings, long lines and the fourth win.
set(everywhere
    "very first character" "a blank before" "FINAL SCORE" "Restarting..."
    "starts counting again from nothing" "The block still asks the rest of its 20 questions"
    "after an R at question 19, one right answer out of one passes"
    "Lower-case r is an ordinary answer" "18 or more right out of 20"
    "followed at once by another block of the same level" "counts as 0"
    "a number outside 0 to 3 is always wrong" "(0,1,2,3)>> 2" "schnell and vite (fast)"
    "mit Ausdruck and con espressione (with expression)"
    "modere and moderato (at a moderate tempo)"
    "decrescendo and diminuendo (becoming softer)"
    "even when the words were taken from its twin"
    "every number that shows the term's own meaning is right"
    "A line can hold 2055 characters" "the Enter key counts as one of them"
    "2055 characters at a time" "Go tell your dad!"
    "On the fourth win, and only then" "Later wins do not ask again")
# Words a parent does not need, and what earlier texts said wrongly. The
# exit status is said in plain words, where the program can end (below).
set(nowhere
    "on the path" "standard output" "standard error" "EXIT STATUS" "text mode" "CR LF"
    "first letter" "as root or with sudo" "If reading the answers fails")
# Each document's sections, and the keys of Level 1 in its own words.
set(phrases_guide
    "STARTING IT" "HOW TO ANSWER" "SCORES AND LEVELS" "STOPPING" "REMOVING IT" "THE MANUAL"
    "LICENCE" "type T (or t, or 1)" "type F (or f, or 0)")
set(phrases_manual
    "NAME" "SYNOPSIS" "DESCRIPTION" "Level 1: true or false" "Level 2: multiple choice"
    "Terms that share a meaning" "Pauses" "Long lines" "Wins" "Stopping" "EXAMPLES" "FILES"
    "T, t, 1 The meaning shown is the term's own" "F, f or 0")

# What belongs to some kinds of package only: "DOCS|KINDS|PHRASE". In the
# documents DOCS, the kinds KINDS must hold PHRASE and every other kind
# must not.
set(markers
    "guide manual|windows|brillowen.exe"
    "guide manual|windows|Command Prompt"
    "guide manual|windows|Ctrl-Z"
    "guide manual|windows web|LICENSE.txt"
    "guide manual|windows web|brillowen.html"
    "manual|windows web|README.txt"
    "guide manual|windows unix debian|its exit status: 0 when the answers ran out"
    "guide manual|windows|as after Ctrl-Z and Enter;"
    "guide manual|unix debian|as after Ctrl-D;"
    "guide manual|windows unix debian|1 when it could not read the answers or could not show its questions"
    "guide manual|windows unix debian|and it then says why in one line"
    "guide manual|unix debian|Ctrl-D"
    "guide manual|unix debian|terminal"
    "guide manual|unix|bin/brillowen"
    "guide|unix|type bin/brillowen and press Enter"
    "guide manual|unix|-linux-x86_64.tar.gz"
    "guide manual|unix|-linux-aarch64.tar.gz"
    "guide manual|unix|Raspberry Pi"
    "guide manual|unix|static-pie linked"
    "guide|unix|man -l share/man/man6/brillowen.6"
    "guide manual|debian|/usr/games/brillowen"
    "guide|debian|sudo apt remove brillowen"
    "guide manual|debian|/usr/share/doc/brillowen"
    "guide|windows|Delete the folder it was unpacked into"
    "guide|unix|Delete the folder that the archive made"
    "guide manual|web|index.html"
    "guide|web|the buttons do the same"
    "guide manual|web|the tab or the browser window"
    "guide manual|web|brings the same game back"
    "guide|web|comes on a moment after its question"
    "guide|web|Send with nothing typed only ends a"
    "guide|web|Delete the unpacked folder")

set(faults "${wrong_volume}")
function(expect phrase present)
  string(FIND "${text}" "${phrase}" at)
  if(present AND at EQUAL -1)
    set(faults ${faults} "missing: ${phrase}" PARENT_SCOPE)
  elseif(NOT present AND NOT at EQUAL -1)
    set(faults ${faults} "not for this package: ${phrase}" PARENT_SCOPE)
  endif()
endfunction()
foreach(phrase ${everywhere} ${phrases_${DOC}})
  expect("${phrase}" TRUE)
endforeach()
foreach(phrase ${nowhere})
  expect("${phrase}" FALSE)
endforeach()
if(FORM STREQUAL "html")
  expect("BRILLOWEN(6)" FALSE)  # a manual page's heading, on a web page
  expect("Games Manual" FALSE)
endif()
foreach(marker ${markers})
  string(REPLACE "|" ";" parts "${marker}")
  list(GET parts 0 docs)
  list(GET parts 1 owners)
  list(GET parts 2 phrase)
  string(REPLACE " " ";" docs "${docs}")
  string(REPLACE " " ";" owners "${owners}")
  if(DOC IN_LIST docs)
    if(KIND IN_LIST owners)
      expect("${phrase}" TRUE)
    else()
      expect("${phrase}" FALSE)
    endif()
  endif()
endforeach()
if(text MATCHES "@[A-Z_]+@")
  list(APPEND faults "a word the build did not fill in: ${CMAKE_MATCH_0}")
endif()

if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "${TEXT} (the ${DOC} of the ${KIND} package):\n  ${faults}")
endif()
