# Builds with clang and LLVM's libc++ in place of the GNU C++ library. The
# C++ flags reach the link line of every C++ program too.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
