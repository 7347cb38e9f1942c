# Builds the web edition with Emscripten: Debian's emscripten package, or
# an emsdk whose em-config is on the PATH. Test programs run under Node.
find_program(BRILLOWEN_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND ${BRILLOWEN_EM_CONFIG} EMSCRIPTEN_ROOT OUTPUT_VARIABLE root
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# The emulator Emscripten would set asks Node for a flag that Node 20
# refuses; without fetch, Node loads a program's .wasm from its file.
find_program(BRILLOWEN_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRILLOWEN_NODE} --no-experimental-fetch)

include(${root}/cmake/Modules/Platform/Emscripten.cmake)

# Debian's Emscripten finds the JavaScript modules it runs at link time
# (acorn) only through NODE_PATH.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()
