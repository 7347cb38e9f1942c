# Writes the web page into DIR: INPUT, the page, with SCRIPT, its built
# script, and HELP, its help, inside it, and the security policy
# completed: @SCRIPT_HASH@ and @STYLE_HASH@ become the SHA-256 sources of
# the page's one <script> and one <style> element, so that the policy
# allows those and nothing else.
# In the script, @PAGE_VERSION@ becomes the digest of the script as built,
# which names the drill a run kept in a tab was played on.
# Beside it, the files that only add to it when it is served: the service
# worker SW, its store named after the page's digest, and the files of
# FILES as they stand.
cmake_policy(VERSION 3.25)

# The SHA-256 source of text for a security policy: 'sha256-' and the
# digest in base64, three bytes (six hex digits) at a time.
function(hash_source text out)
  string(SHA256 hex "${text}")
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" digits)
  set(base64 "")
  set(at 0)
  while(at LESS digits)
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" width)
    math(EXPR bytes "${width} / 2")
    math(EXPR value "0x${group} << (8 * (3 - ${bytes}))")
    # A group of n bytes gives n + 1 sextets; "=" pads the rest of four.
    math(EXPR used "${bytes} + 1")
    set(count 0)
    foreach(shift 18 12 6 0)
      if(count LESS used)
        math(EXPR sextet "(${value} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${sextet} 1 char)
        string(APPEND base64 "${char}")
      else()
        string(APPEND base64 "=")
      endif()
      math(EXPR count "${count} + 1")
    endforeach()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "sha256-${base64}" PARENT_SCOPE)
endfunction()

file(READ "${INPUT}" page)
string(FIND "${page}" "<style>" open)
string(FIND "${page}" "</style>" close)
if(open EQUAL -1 OR close EQUAL -1)
  message(FATAL_ERROR "${INPUT} has no <style> element")
endif()
math(EXPR from "${open} + 7")
math(EXPR length "${close} - ${from}")
string(SUBSTRING "${page}" ${from} ${length} style)
# The style's comments and layout are for those who read index.html; the
# page goes without them: every run of blanks and line breaks is one blank
# to CSS, and none is needed beside a brace or a semicolon. (No string in
# the style holds two blanks together, a brace or a semicolon.)
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" bare "${style}")
string(REGEX REPLACE "[ \t\r\n]+" " " bare "${bare}")
string(REGEX REPLACE " ?([{};]) ?" "\\1" bare "${bare}")
string(REPLACE "${style}" "${bare}" page "${page}")
set(style "${bare}")
hash_source("${style}" style_hash)

# The script stands in the page as it is, so it must not hold what ends a
# script element early or changes how the browser parses one.
file(READ "${SCRIPT}" script)
string(TOLOWER "${script}" lower)
foreach(breaker "</script" "<!--")
  string(FIND "${lower}" "${breaker}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${SCRIPT} holds \"${breaker}\", which would end or change the page's script")
  endif()
endforeach()
string(SHA256 page_version "${script}")
string(SUBSTRING "${page_version}" 0 16 page_version)
string(REPLACE "@PAGE_VERSION@" "${page_version}" script "${script}")
hash_source("${script}" script_hash)

string(FIND "${page}" "<script>@SCRIPT@</script>" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${INPUT} has no <script>@SCRIPT@</script> for its script")
endif()
file(READ "${HELP}" help)
string(FIND "${page}" "@HELP@" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${INPUT} has no @HELP@ for its help")
endif()
string(REPLACE "@HELP@" "${help}" page "${page}")
string(REPLACE "@STYLE_HASH@" "${style_hash}" page "${page}")
string(REPLACE "@SCRIPT_HASH@" "${script_hash}" page "${page}")
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
file(WRITE "${DIR}/index.html" "${page}")

string(SHA256 version "${page}")
string(SUBSTRING "${version}" 0 16 version)
file(READ "${SW}" worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
file(WRITE "${DIR}/sw.js" "${worker}")
# Written anew rather than copied, so that each is newer than what it is
# made from and the build does not make it again.
foreach(file IN LISTS FILES)
  file(READ "${file}" text)
  get_filename_component(name "${file}" NAME)
  file(WRITE "${DIR}/${name}" "${text}")
endforeach()
