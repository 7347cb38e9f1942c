# Runs the transcript judge as packaging/check and the browser tests run it,
# on a session of the built program: a real session must pass with status 0 and
# nothing said, and a forged one must fail with status 1 and say why, in
# both forms of the command, native and --text-mode. Bad arguments and a
# missing file, input or output, give status 2.
#   cmake -D PROGRAM=... -D JUDGE=... -D WORK=dir -P judge_check.cmake
cmake_policy(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK})
set(input ${WORK}/session.in)
string(REPEAT "T\n0\n\nF\n1\n\n" 30 answers)
file(WRITE ${input} "${answers}R\nt\n")
execute_process(COMMAND ${PROGRAM} INPUT_FILE ${input} OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the program ended with status ${status}")
endif()
string(REPLACE "\n" "\r\n" crlf "${out}")
string(REPLACE "Welcome to Brillowen" "Welcome to Brilowen" forged "${out}")
string(REPLACE "Welcome to Brillowen" "Welcome to Brilowen" forgedcrlf "${crlf}")

# Each case: a name, the output file's text, the form, the status due and
# what the judge must say (empty: nothing).
function(judge name text form due says)
  set(output ${WORK}/${name}.out)
  file(WRITE ${output} "${text}")
  set(args ${input} ${output})
  if(form STREQUAL "text")
    list(APPEND args --text-mode)
  endif()
  execute_process(COMMAND ${JUDGE} ${args} RESULT_VARIABLE status OUTPUT_VARIABLE said
                  ERROR_VARIABLE said)
  if(NOT status EQUAL due)
    message(SEND_ERROR "${name}: status ${status} where ${due} is due; the judge said: ${said}")
  elseif(says STREQUAL "" AND NOT said STREQUAL "")
    message(SEND_ERROR "${name}: the judge said \"${said}\" where nothing is due")
  elseif(NOT says STREQUAL "")
    string(FIND "${said}" "${says}" at)
    if(NOT at EQUAL 0)
      message(SEND_ERROR "${name}: the judge said \"${said}\" where \"${says}...\" is due")
    endif()
  endif()
endfunction()

judge(real "${out}" native 0 "")
judge(real_text_mode "${crlf}" text 0 "")
judge(forged "${forged}" native 1 "transcript_judge: expected the welcome's first line")
judge(forged_text_mode "${forgedcrlf}" text 1
      "transcript_judge: expected the welcome's first line")
judge(text_mode_natively "${crlf}" native 1 "transcript_judge: a CR before a line break")
judge(native_in_text_mode "${out}" text 1 "transcript_judge: ")

# Each call that must give status 2: its name, what the judge must start
# with, and its arguments.
function(refused name says)
  execute_process(COMMAND ${JUDGE} ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE said)
  if(NOT status EQUAL 2 OR NOT said MATCHES "^${says}")
    message(SEND_ERROR "${name}: status ${status}, said \"${said}\"")
  endif()
endfunction()

refused("one argument" "usage: transcript_judge" ${input})
refused("a misspelled flag" "usage: transcript_judge" ${input} ${WORK}/real.out --textmode)
refused("an argument too many" "usage: transcript_judge" ${input} ${WORK}/real.out --text-mode x)
refused("a missing output file" "transcript_judge: cannot read" ${input} ${WORK}/missing.out)
refused("a missing input file" "transcript_judge: cannot read" ${WORK}/missing.in
        ${WORK}/real.out)
