# Checks what a package's player's guide or manual says, for the kind of
# package it is in (a kind of packaging/kinds):
#
#   cmake -D TEXT=FILE -D KIND=KIND -D DOC=guide|manual|help [-D FORM=roff|html]
#         [-D VERSION=V -D DATE=YYYY-MM-DD] [-D MAINTAINER=M] [-D PAGE_URL=U]
#         [-D PROGRAM=COMMAND -D WORK=FOLDER] -P doc_content_check.cmake
#
# The guide is plain text; the manual is a manual page (FORM roff, the
# default) or the web page made of it (FORM html); the help is the web
# page's (FORM html), of which only where a tablet gets the page is
# checked. With MANDOC, TEMPLATE and HTML given, the manual page TEXT is
# first rendered into HTML as the package build renders it, and that
# page is checked. Tags and roff's
# requests are dropped and every run of blanks and line breaks read as one
# blank before the phrases below are looked for. VERSION is the version
# the text must name and DATE the manual's, MAINTAINER whom it must send a
# family to (empty: none given, which it must say), PAGE_URL the address
# at which it must say the page is published (empty: none, which it must
# say).
#
# With PROGRAM (the command that starts the program, its file last, after
# an emulator where it needs one), the figures, keys and lines the text
# states are checked against what the program does when it is played in
# the folder WORK.
cmake_policy(VERSION 3.25)
# The kinds, and those whose manual is a manual page, from packaging/kinds.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../packaging/kinds rows REGEX "^[a-z]")
set(kinds "")
set(page_kinds "")
foreach(row ${rows})
  string(REGEX REPLACE "[ \t]+" ";" row "${row}")
  list(GET row 0 kind)
  list(GET row 2 manual)
  list(APPEND kinds ${kind})
  if(manual STREQUAL "page")
    list(APPEND page_kinds ${kind})
  endif()
endforeach()
if(NOT KIND IN_LIST kinds OR NOT DOC MATCHES "^(guide|manual|help)$")
  list(REMOVE_DUPLICATES kinds)
  list(JOIN kinds "|" kinds)
  message(FATAL_ERROR "usage: -D TEXT=FILE -D KIND=${kinds} -D DOC=guide|manual|help")
endif()
set(faults "")
if(NOT FORM)
  set(FORM roff)
endif()
if(MANDOC)
  execute_process(COMMAND ${CMAKE_COMMAND} -D MANDOC=${MANDOC} -D PAGE=${TEXT}
                          -D TEMPLATE=${TEMPLATE} -D VERSION=${VERSION} -D OUTPUT=${HTML} -P
                          ${CMAKE_CURRENT_LIST_DIR}/manual_html.cmake
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the manual was not rendered as HTML")
  endif()
  set(TEXT ${HTML})
  set(FORM html)
endif()

file(READ "${TEXT}" text)
set(raw "${text}")
if(DOC STREQUAL "manual" AND FORM STREQUAL "roff")
  # man shows the heading's last field, the volume, atop every page: on
  # Linux that of section 6.
  # Its title, section, date, version and volume.
  string(REGEX MATCHALL "(^|\n)\\.TH [^\n]*" headings "${text}")
  list(LENGTH headings count)
  if(NOT count EQUAL 1)
    list(APPEND faults "${count} .TH headings where a manual page has one")
  endif()
  string(STRIP "${headings}" heading)
  if(NOT heading MATCHES "^\\.TH BRILLOWEN 6 ([0-9-]+) \"Brillowen ([^\"]+)\" \"([^\"]*)\"$")
    list(APPEND faults "the heading ${heading}: not .TH BRILLOWEN 6 DATE \"Brillowen VERSION\" \"VOLUME\"")
  else()
    set(date ${CMAKE_MATCH_1})
    set(version ${CMAKE_MATCH_2})
    set(volume ${CMAKE_MATCH_3})
    if(KIND IN_LIST page_kinds AND NOT volume STREQUAL "Games Manual")
      list(APPEND faults "the heading's volume: \"${volume}\" where section 6 gives \"Games Manual\"")
    endif()
    if(VERSION AND NOT version STREQUAL VERSION)
      list(APPEND faults "the heading's version: ${version} in a package of version ${VERSION}")
    endif()
    if(NOT date MATCHES "^[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]$" OR (DATE AND NOT date STREQUAL DATE))
      list(APPEND faults "the heading's date: ${date} where it is ${DATE}")
    endif()
  endif()
  string(REGEX REPLACE "(^|\n)\\.\\\\\"[^\n]*" "\\1" text "${text}")  # comments
  string(REGEX REPLACE "(^|\n)\\.[A-Za-z]+" "\\1" text "${text}")  # requests and macros
  string(REPLACE "\\&" "" text "${text}")
  string(REPLACE "\\-" "-" text "${text}")
  string(REPLACE "\"" "" text "${text}")
elseif(FORM STREQUAL "html")
  string(REGEX MATCH "<title>([^<]*)</title>" title "${text}")
  if(VERSION AND NOT CMAKE_MATCH_1 STREQUAL "Brillowen ${VERSION}: the manual")
    list(APPEND faults "the page's title: \"${CMAKE_MATCH_1}\" where it is \"Brillowen ${VERSION}: the manual\"")
  endif()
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
# restart key and what it does at the last question, the blocks and
# levels, how long a game takes, Level 2's numbers, the shared meanings,
# long lines and the fourth win.
set(everywhere
    "very first character" "a blank before" "FINAL SCORE" "Restarting..."
    "the question on the screen counted as asked"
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
    "On the fourth win, and only then" "Later wins do not ask again"
    "a block is 20 questions in a row, scored together" "at least 40 answers" "at least 160"
    "An R at question 20, the last of its block, always fails the level"
    "FINAL SCORE: (19/20 : 95%)" "FINAL SCORE: (0/0 : 0%)")
# Words a parent does not need, and what earlier texts said wrongly. The
# exit status is said in plain words, where the program can end (below).
set(nowhere
    "on the path" "standard output" "standard error" "EXIT STATUS" "text mode" "CR LF"
    "first letter" "as root or with sudo" "If reading the answers fails"
    "http:// or https://" "https:// or http://")
# Each document's sections, and the keys of Level 1 in its own words.
set(phrases_guide
    "FROM THE PACKAGE TO A GAME" "HOW LONG A GAME TAKES" "STOPPING" "HOW TO ANSWER"
    "SCORES AND LEVELS" "WHEN SOMETHING GOES WRONG" "REMOVING IT" "THE MANUAL" "HELP"
    "LICENCE" "type T (or t, or 1)" "type F (or f, or 0)")
set(phrases_manual
    "NAME" "SYNOPSIS" "DESCRIPTION" "Level 1: true or false" "Level 2: multiple choice"
    "Terms that share a meaning" "Pauses" "Long lines" "Wins" "Stopping" "DIAGNOSTICS"
    "EXAMPLES" "FILES" "REPORTING BUGS" "T, t, 1 The meaning shown is the term's own"
    "F, f or 0")

# What belongs to some kinds of package only: "DOCS|KINDS|PHRASE". In the
# documents DOCS, the kinds KINDS must hold PHRASE and every other kind
# must not.
set(markers
    "guide manual|windows|brillowen.exe"
    "guide|windows web|Command Prompt"
    "manual|windows|Command Prompt"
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
    "guide|unix debian|Open a terminal"
    "manual|unix debian|Start it in a terminal"
    "guide manual|unix|bin/brillowen"
    "guide|unix|Type bin/brillowen and press Enter"
    "guide manual|windows|Extract All..."
    "guide|windows|The zip holds a folder of its own"
    "guide manual|windows|Windows protected your PC"
    "guide manual|windows|More info"
    "guide manual|windows|Run anyway"
    "guide manual|windows|window that opens and closes at once"
    "guide manual|unix|tar -xzf"
    "guide|unix web|Open in Terminal"
    "guide manual|unix|double click on the program"
    "guide manual|unix|bash: bin/brillowen: cannot execute binary file: Exec format error"
    "guide manual|unix|bash: bin/brillowen: Permission denied"
    "guide manual|unix|chmod +x bin/brillowen"
    "guide manual|unix|bash: bin/brillowen: No such file or directory"
    "guide manual|unix|uname -m"
    "guide manual|unix|32-bit Raspberry Pi OS"
    "guide manual|unix|Raspberry Pi 3"
    "guide manual|unix debian|back to the first 64-bit ones"
    "guide manual|debian|sudo apt install ./brillowen_"
    "guide manual|debian|software installer"
    "guide manual|debian|bash: brillowen: command not found"
    "guide|debian|bash: /usr/games/brillowen: No such file or directory"
    "guide manual|debian|E: Unsupported file ./brillowen_"
    "guide manual|debian|is not in the sudoers file"
    "guide manual|debian|su -"
    "guide manual|web|Brillowen cannot start: JavaScript is turned off in this browser."
    "guide manual|web|Brillowen cannot start: this browser cannot run WebAssembly"
    "guide manual|web|Still nothing? This copy of the page may be damaged"
    "guide manual|web|localhost"
    "guide|web|A web space of your own, whose address starts with https://"
    "guide|web|or no game without a network"
    "guide manual|web|Opened from a file"
    "guide|web|python3 -m http.server 8000"
    "guide|web|a computer on the same network (the same Wi-Fi) can serve the unpacked folder"
    "guide|web|hostname -I"
    "guide|web|ipconfig getifaddr en0"
    "guide manual|web|may stop once"
    "guide manual|debian|E: Unable to locate package brillowen_"
    "guide|web|cannot go on the home screen as an app"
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
    "guide|web|index.html"
    "guide|web|the buttons do the same"
    "guide manual|web|the tab or the browser window"
    "guide manual|web|brings the same game back"
    "guide|web|comes on a moment after its question"
    "guide|web|Send with nothing typed only ends a"
    "guide|web|Delete the unpacked folder")

function(expect phrase present)
  string(FIND "${text}" "${phrase}" at)
  if(present AND at EQUAL -1)
    set(faults ${faults} "missing: ${phrase}" PARENT_SCOPE)
  elseif(NOT present AND NOT at EQUAL -1)
    set(faults ${faults} "not for this package: ${phrase}" PARENT_SCOPE)
  endif()
endfunction()
if(DOC STREQUAL "help")
  # Only where a tablet gets the page, below.
  set(everywhere "")
  set(nowhere "")
  set(markers "")
endif()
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
# After su -, the administrator's shell is in its own home, where a ./
# names no package of the user's: there the package is named by its whole
# path.
set(rest "${text}")
string(FIND "${rest}" "su - " at)
while(NOT at EQUAL -1)
  math(EXPR at "${at} + 5")
  string(SUBSTRING "${rest}" ${at} -1 rest)
  string(SUBSTRING "${rest}" 0 100 after)
  string(FIND "${after}" "apt install ./" slip)
  if(NOT slip EQUAL -1)
    list(APPEND faults "an apt install ./ after su -, whose shell is in the administrator's home: su - ${after}")
  endif()
  string(FIND "${rest}" "su - " at)
endwhile()
if(text MATCHES "@[A-Z_]+@")
  list(APPEND faults "a word the build did not fill in: ${CMAKE_MATCH_0}")
endif()

# Every version the text names is the package's.
if(VERSION)
  string(REGEX MATCHALL "(brillowen-|brillowen_|Brillowen )[0-9][0-9.]*[0-9]" named "${text}")
  foreach(name ${named})
    string(REGEX REPLACE "^[^0-9]+" "" version "${name}")
    if(NOT version STREQUAL VERSION)
      list(APPEND faults "${name}: not version ${VERSION}")
    endif()
  endforeach()
endif()

# Whom a family asks for help: the maintainer given, or that none was.
if(DEFINED MAINTAINER)
  set(none "This copy was built from the sources and names no one to ask for help")
  if(MAINTAINER STREQUAL "")
    expect("${none}" TRUE)
    if(text MATCHES "<[^<> ]+@[^<> ]+>")
      list(APPEND faults "an address, ${CMAKE_MATCH_0}, where none was given")
    endif()
  else()
    expect("${none}" FALSE)
    expect("${MAINTAINER}" TRUE)
  endif()
endif()

# Where a tablet or a phone gets the page: first the address at which it is
# published, given, with the steps that put it on a home screen in each
# browser a family has, after which it plays offline and updates itself;
# else a web space of one's own, no address named.
if(DEFINED PAGE_URL)
  if(NOT text MATCHES "[Aa] tablet or a phone")
    list(APPEND faults "missing: a tablet or a phone")
  endif()
  # Each browser's steps: where to tap, then the item, then the button,
  # each named in quotes (which a manual page's text has lost). The guides
  # of the programs send a family to the web package's guide for them
  # where there is no address.
  if(NOT PAGE_URL STREQUAL "" OR KIND STREQUAL "web" OR NOT DOC STREQUAL "guide")
    set(named "\"?[A-Z][^\",.]*\"?")
    foreach(browser "Android, Chrome" "Android, Firefox" "iPad or iPhone, Safari")
      if(NOT text MATCHES "${browser}: tap [^.\"]+, then ${named}( or ${named})?, then ${named}\\.")
        list(APPEND faults "no steps to the home screen for ${browser}: tap ..., then \"...\", then \"...\".")
      endif()
    endforeach()
    foreach(phrase "plays without a network" "it brings its updates by itself")
      expect("${phrase}" TRUE)
    endforeach()
  endif()
  string(REGEX MATCH "https://[A-Za-z0-9][^ ,;)]*[A-Za-z0-9/]" first "${text}")
  if(PAGE_URL STREQUAL "")
    if(first)
      list(APPEND faults "an address, ${first}, where the page is published nowhere")
    endif()
    foreach(phrase "web space" "https://" "static web host")
      expect("${phrase}" TRUE)
    endforeach()
  else()
    if(DOC STREQUAL "help" AND NOT raw MATCHES "<a href=\"${PAGE_URL}\">")
      list(APPEND faults "no link to ${PAGE_URL}")
    endif()
    if(NOT first STREQUAL PAGE_URL)
      list(APPEND faults "the first address named is \"${first}\", not the page's, ${PAGE_URL}")
    endif()
    string(FIND "${text}" "${PAGE_URL}" named)
    string(FIND "${text}" "Android, Chrome:" steps)
    if(NOT named LESS steps)
      list(APPEND faults "the steps to the home screen come before the page's address")
    endif()
    expect("names no address" FALSE)
  endif()
endif()

# The text's figures, keys and lines against the program's: its welcome,
# and sessions whose course does not hang on the questions drawn.
if(PROGRAM)
  set(sessions 0)
  # Plays input into output and status; a session that WORK holds with
  # the same input already, played by the same program (the same bytes:
  # a program built again is played again), from the check of another
  # text, is read back, not played again.
  list(GET PROGRAM -1 program_file)
  file(SHA256 ${program_file} program_hash)
  function(play output status input)
    math(EXPR n "${sessions} + 1")
    set(sessions ${n} PARENT_SCOPE)
    set(session ${WORK}/session-${n})
    set(old "")
    set(old_hash "")
    if(EXISTS ${session}.status AND EXISTS ${session}.err AND EXISTS ${session}.program)
      file(READ ${session}.in old)
      file(READ ${session}.program old_hash)
    endif()
    if(NOT old_hash STREQUAL program_hash OR NOT old STREQUAL input)
      file(REMOVE ${session}.program)
      file(WRITE ${session}.in "${input}")
      # Its error output to a file, not a pipe: Wine's services, which the
      # first program of a Wine server starts, keep the error output of
      # that program open until the server ends, and a pipe would hold the
      # play until then.
      execute_process(COMMAND ${PROGRAM} INPUT_FILE ${session}.in OUTPUT_FILE ${session}.out
                      ERROR_FILE ${session}.err RESULT_VARIABLE result)
      file(WRITE ${session}.status "${result}")
      file(WRITE ${session}.program "${program_hash}")
    endif()
    file(READ ${session}.out out)
    file(READ ${session}.err err)
    file(READ ${session}.status result)
    # Windows' line ends, and the semicolons of terms such as 'ottava; 8va',
    # which would split the output's matches as a list.
    string(REPLACE "\r" "" out "${out}")
    string(REPLACE ";" "," out "${out}")
    set(${output} "${out}" PARENT_SCOPE)
    set(${status} "${result}" PARENT_SCOPE)
    set(said "${err}" PARENT_SCOPE)
  endfunction()
  # The marks of the reads in a session's output: its prompts of Level 1
  # and its pauses.
  set(read_marks "\\(1/0\\)>> |\\(OK\\?\\)")
  # Sets variable to what the last session played: its count of reads,
  # its status, how much it showed and what it said on its error output,
  # for a fault seen once and not again.
  function(played variable)
    string(REGEX MATCHALL "${read_marks}" reads "${out}")
    list(LENGTH reads reads)
    string(LENGTH "${out}" shown)
    set(told "nothing")
    if(NOT said STREQUAL "")
      string(STRIP "${said}" told)
      set(told "\"${told}\"")
    endif()
    set(${variable} "(${reads} reads, status ${status}, ${shown} characters shown, ${told} on its error output)"
        PARENT_SCOPE)
  endfunction()
  # Each number that pattern's first group matches in the text is due.
  function(figure pattern due what)
    string(REGEX MATCHALL "${pattern}" found "${text}")
    if(NOT found)
      set(faults ${faults} "no figure for ${what} (${pattern})" PARENT_SCOPE)
    endif()
    foreach(one ${found})
      string(REGEX MATCH "${pattern}" one "${one}")
      if(NOT CMAKE_MATCH_1 STREQUAL due)
        set(faults ${faults} "\"${one}\": the program's ${what} is ${due}" PARENT_SCOPE)
      endif()
    endforeach()
  endfunction()
  file(MAKE_DIRECTORY ${WORK})

  play(welcome status "")
  if(NOT status EQUAL 0)
    list(APPEND faults "the program, given no answer, ended with status ${status}, not 0")
  endif()
  if(NOT welcome MATCHES "learn ([0-9]+) music terms\nEach Level has ([0-9]+) questions\\. \\(If ([0-9]+)% correct[^\n]*\nWhen your Wincount is ([0-9]+),")
    message(FATAL_ERROR "${PROGRAM}: no welcome as due:\n${welcome}\nOn its error output:\n${said}")
  endif()
  set(terms ${CMAKE_MATCH_1})
  set(block ${CMAKE_MATCH_2})
  set(percent ${CMAKE_MATCH_3})
  set(dad ${CMAKE_MATCH_4})
  math(EXPR pass "(${percent} * ${block} + 99) / 100")
  math(EXPR game "2 * ${block}")
  math(EXPR dad_game "${game} * ${dad}")
  math(EXPR before_last "${block} - 1")
  math(EXPR last_percent "100 * ${before_last} / ${block}")
  figure("([0-9]+) music terms" ${terms} "count of terms")
  figure("blocks of ([0-9]+)" ${block} "block")
  figure("the rest of its ([0-9]+) questions" ${block} "block")
  figure("a block is ([0-9]+) questions" ${block} "block")
  figure("at least ([0-9]+) percent" ${percent} "pass mark")
  figure("([0-9]+) or more right out of" ${pass} "answers that pass a block")
  figure("or more right out of ([0-9]+)" ${block} "block")
  figure("a game takes at least ([0-9]+) answers" ${game} "shortest game")
  figure("at least ([0-9]+)( answers)?\\." ${dad_game} "shortest way to the dad line")
  figure("Win Count of ([0-9]+) stands" ${dad} "wins for the dad line")
  figure("R at question ([0-9]+), one right answer" ${before_last} "question before the last")
  figure("R at question ([0-9]+), the last" ${block} "last question")
  set(then " and \"?Restarting\\.\\.\\.\"?, then")
  figure("after ([0-9]+) right answers" ${before_last} "question before the last")
  figure("FINAL SCORE: \\(([0-9]+)/[0-9]+ : [0-9]+%\\)${then}" ${before_last} "question before the last")
  figure("FINAL SCORE: \\([0-9]+/([0-9]+) : [0-9]+%\\)${then}" ${block} "block")
  figure("FINAL SCORE: \\([0-9]+/[0-9]+ : ([0-9]+)%\\)${then}" ${last_percent} "percentage")

  # R as every answer of a block: a FINAL SCORE of one question asked for
  # each, then the block's own, empty, which fails the level.
  string(REPEAT "R\n" ${block} answers)
  play(out status "${answers}")
  # The first, at the block's first question, as the text quotes it: the
  # question on the screen counted as asked.
  string(REGEX MATCH "FINAL SCORE: \\([0-9]+/[0-9]+ : [0-9]+%\\)" printed "${out}")
  string(REGEX MATCH "R as the first answer of a block prints (FINAL SCORE: \\([^)]*\\))" quoted "${text}")
  if(NOT quoted)
    list(APPEND faults "no FINAL SCORE quoted for an R as the first answer of a block")
  elseif(NOT CMAKE_MATCH_1 STREQUAL printed)
    list(APPEND faults "\"${CMAKE_MATCH_1}\" for an R as the first answer of a block, where the program prints \"${printed}\"")
  endif()
  string(REGEX MATCHALL "FINAL SCORE: \\(0/1 : 0%\\) \\*+ \n Restarting\\.\\.\\." restarts "${out}")
  list(LENGTH restarts count)
  if(NOT count EQUAL block OR NOT out MATCHES "FINAL SCORE: \\(0/0 : 0%\\) \\*+ \n Restarting\\.\\.\\.\n'[^\n]*\\(1/0\\)>> \n?$"
     OR out MATCHES "Level 2")
    list(APPEND faults "${block} answers R: not ${block} restarts, then (0/0 : 0%) and Level 1 again")
  endif()

  # The longest line is one answer; a character more, two.
  string(REGEX MATCH "A line can hold ([0-9]+) characters" width "${text}")
  set(width "${CMAKE_MATCH_1}")
  if(NOT width)
    list(APPEND faults "no figure for the line width")
  else()
    figure("([0-9]+) characters at a time" ${width} "line width")
    math(EXPR pad "${width} - 2")
    string(REPEAT "x" ${pad} padding)
    foreach(extra "" "x")
      play(out status "F${padding}${extra}\n")
      string(REGEX MATCHALL "${read_marks}" reads "${out}")
      list(LENGTH reads count)
      played(played)
      if(extra STREQUAL "" AND NOT count EQUAL 2)
        list(APPEND faults "a line of ${width} characters did not answer one question ${played}")
      elseif(extra STREQUAL "x" AND NOT count EQUAL 3)
        list(APPEND faults "a line of ${width} characters and one more did not answer two ${played}")
      endif()
    endforeach()
  endif()

  # The keys of Level 1. Played as every answer, a key that says "its own"
  # is WRONG only where the meaning shown is another's, which the WRONG
  # then corrects; a key that says "not its own", only where it is the
  # term's own, shown again.
  if(DOC STREQUAL "guide")
    string(REGEX MATCH "type (.) \\(or (.), or (.)\\) and press Enter\\. When it is not, type (.) \\(or (.), or (.)\\)" keys "${text}")
  else()
    string(REGEX MATCH "(.), (.), (.) The meaning shown is the term's own\\. any other character The meaning is not the term's own, as (.), (.) or (.) say" keys "${text}")
  endif()
  set(own "${CMAKE_MATCH_1};${CMAKE_MATCH_2};${CMAKE_MATCH_3}")
  set(not_own "${CMAKE_MATCH_4};${CMAKE_MATCH_5};${CMAKE_MATCH_6};r; T;")
  if(NOT keys)
    list(APPEND faults "no keys of Level 1 found to play")
    set(own "")
    set(not_own "")
  endif()
  foreach(key IN LISTS own not_own)
    string(REPEAT "${key}\n" 120 answers)
    play(out status "${answers}")
    string(REGEX MATCHALL "'[^\n]*' \\(1/0\\)>> WRONG[^\n]*\n '[^\n]*' \\(OK\\?\\)" wrongs "${out}")
    if(NOT wrongs)
      played(played)
      list(APPEND faults "answers \"${key}\": no WRONG in 120 answers ${played}")
    endif()
    foreach(wrong ${wrongs})
      string(REGEX MATCH "^'([^\n]*)' \\(1/0\\)>> WRONG[^\n]*\n '([^\n]*)' \\(OK\\?\\)$" wrong "${wrong}")
      if(key IN_LIST own AND CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
        list(APPEND faults "\"${key}\", which the text says is \"its own\", was WRONG where the meaning was the term's own")
        break()
      elseif(NOT key IN_LIST own AND NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
        list(APPEND faults "\"${key}\", which the text says is \"not its own\", was WRONG where the meaning was another's")
        break()
      endif()
    endforeach()
  endforeach()
  if(NOT welcome MATCHES "enter 'T' or 't' or '1'\nIf the given definition is WRONG enter 'F' or 'f' or '0'")
    list(APPEND faults "the program's welcome names other keys than T, t, 1 and F, f, 0")
  endif()

  # Its exit status, where the text names it: 1, with one line saying why,
  # when the questions cannot be shown.
  string(FIND "${text}" "its exit status" at)
  if(NOT at EQUAL -1 AND EXISTS /dev/full)
    execute_process(COMMAND ${PROGRAM} INPUT_FILE ${WORK}/session-1.in OUTPUT_FILE /dev/full
                    ERROR_FILE ${WORK}/full.err RESULT_VARIABLE status)
    file(READ ${WORK}/full.err err)
    if(NOT status EQUAL 1 OR NOT err MATCHES "^[^\n]+\n$")
      list(APPEND faults "writing to a full disk: status ${status} and \"${err}\", not 1 and one line")
    endif()
  endif()

  # What the text quotes of the program's own lines is in the program.
  foreach(line "Go tell your dad!" "Restarting..." "FINAL SCORE: (" "CORRECT (" "WRONG (")
    string(FIND "${text}" "${line}" at)
    if(NOT at EQUAL -1)
      string(REGEX REPLACE "[.()!]" "\\\\\\0" pattern "${line}")
      file(STRINGS ${program_file} found LIMIT_COUNT 1 REGEX "${pattern}")
      if(NOT found)
        list(APPEND faults "\"${line}\": not a line of the program's")
      endif()
    endif()
  endforeach()
endif()

if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "${TEXT} (the ${DOC} of the ${KIND} package):\n  ${faults}")
endif()
