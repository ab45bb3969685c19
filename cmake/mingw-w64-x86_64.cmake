# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix-threads compilers, which
# std::thread needs). The programs are linked statically, so quor.exe needs only the DLLs
# every Windows has; the tests run under wine64. A build with the window links Qt's DLLs, which
# bring the compiler's runtime DLLs with them: there QUOR_MINGW_STATIC_RUNTIME=OFF links the
# programs to those DLLs too, so that a process has one C++ runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUOR_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUOR_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUOR_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUOR_MINGW_PREFIX}-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUOR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# zlib goes into the executables, and unless told otherwise libstdc++, libgcc and winpthread.
set(ZLIB_USE_STATIC_LIBS ON)
if(NOT DEFINED QUOR_MINGW_STATIC_RUNTIME OR QUOR_MINGW_STATIC_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

find_program(QUOR_WINE NAMES wine64 wine)
if(QUOR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUOR_WINE})
endif()

# pkg-config looks among the target's libraries only (Debian has no libdeflate for mingw, so
# the build keeps the zlib backend).
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_FIND_ROOT_PATH}/lib/pkgconfig")
