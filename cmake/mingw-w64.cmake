# Cross-compiling for 64-bit Windows with Debian's mingw-w64 compilers (the posix flavour:
# libopenmpt needs std::thread and std::mutex). ORVALIN_WINDOWS_PREFIX names the prefix that
# holds the cross-built libraries (tools/windows.sh sets it); programs built here run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_HOST}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

if(NOT ORVALIN_WINDOWS_PREFIX AND DEFINED ENV{ORVALIN_WINDOWS_PREFIX})
  set(ORVALIN_WINDOWS_PREFIX "$ENV{ORVALIN_WINDOWS_PREFIX}")
endif()
# try_compile projects read this file again: hand them the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVALIN_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_HOST} ${ORVALIN_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's own .pc files only, never the Linux ones.
if(ORVALIN_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${ORVALIN_WINDOWS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
