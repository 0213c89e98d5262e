# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, the POSIX thread model (which gives
# std::thread and std::mutex), everything linked statically into one file.
#
# LUMORIA_WINDOWS_PREFIX names the folder with the cross-built Qt (under qt/), RE2 and libdeflate.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
if(DEFINED ENV{LUMORIA_WINDOWS_PREFIX})
    set(LUMORIA_WINDOWS_PREFIX "$ENV{LUMORIA_WINDOWS_PREFIX}" CACHE PATH "")
endif()
if(LUMORIA_WINDOWS_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH "${LUMORIA_WINDOWS_PREFIX}" "${LUMORIA_WINDOWS_PREFIX}/qt")
    list(APPEND CMAKE_PREFIX_PATH "${LUMORIA_WINDOWS_PREFIX}" "${LUMORIA_WINDOWS_PREFIX}/qt")
    # Only the cross-built libraries' pkg-config files, never the build machine's.
    set(ENV{PKG_CONFIG_LIBDIR} "${LUMORIA_WINDOWS_PREFIX}/lib/pkgconfig")
    set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One file that needs no DLL beside it: the C and C++ runtimes and winpthreads linked in. Every
# thread's stack is 8 MiB, as on Linux, instead of Windows' 2: a search pattern's groups are read
# (and by QRegExp matched) recursively, as deep as they nest.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--stack,8388608")
# A release drops the symbols and whatever part of the static Qt nothing calls.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s -Wl,--gc-sections")
