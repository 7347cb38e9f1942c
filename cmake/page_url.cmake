# The address at which the web page is published, BRILLOWEN_PAGE_URL,
# checked: https://, a host, maybe a port, and the path of a folder
# (ending in /) or of its index.html, in characters that need no escaping
# in a manual page or a web page and in few enough of them for a line of
# the guide. Empty is none, and passes.
#
#   include(cmake/page_url.cmake)
#   brillowen_check_page_url("${url}")    stops configuring with a message
#                                         where url is not such an address
#
#   cmake -D URL=<address> -P cmake/page_url.cmake
#                                         the same, as a command
cmake_policy(VERSION 3.25)

function(brillowen_check_page_url url)
  string(LENGTH "${url}" length)
  set(path "(/([A-Za-z0-9._~%+-]+/)*(index\\.html)?)?")
  if(NOT url STREQUAL ""
     AND (NOT url MATCHES "^https://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?${path}$"
          OR length GREATER 64))
    message(FATAL_ERROR "BRILLOWEN_PAGE_URL \"${url}\": not the https:// address of a folder "
                        "(ending in /) or of its index.html, in letters, digits and . _ ~ % + - "
                        "alone, of at most 64 characters")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  brillowen_check_page_url("${URL}")
endif()
