# Cross-builds the Windows program with Debian's mingw-w64 (g++-mingw-w64-x86-64).
# The -posix compilers are named on purpose: the plain names point to the
# win32-threads variant, whose standard library lacks std::thread and friends.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RATING_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RATING_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RATING_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${RATING_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RATING_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs are run under wine when tested here.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
