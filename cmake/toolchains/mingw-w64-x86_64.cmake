# Cross toolchain for the Windows edition: Debian's mingw-w64 GCC with the
# posix thread model (std::thread and std::mutex need it), 64-bit.
#
# Libraries are looked up only in the cache that scripts/build-windows fills:
# its prefix (zinnia, libmicrohttpd, curl, GoogleTest), its Qt, then the
# compiler's own sysroot. Never in the host's /usr.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(_lanmo_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_lanmo_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_lanmo_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_lanmo_triple}-windres)
# The LTO-aware wrappers, so that -flto objects archive correctly.
set(CMAKE_AR ${_lanmo_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_lanmo_triple}-gcc-ranlib-posix CACHE FILEPATH "")

# The cache folder; try_compile projects re-read this file without the
# cache, so the environment is the fallback they share with the script.
if(NOT LANMO_WINDOWS_CACHE)
    if(DEFINED ENV{LANMO_WINDOWS_CACHE})
        set(LANMO_WINDOWS_CACHE "$ENV{LANMO_WINDOWS_CACHE}")
    else()
        set(LANMO_WINDOWS_CACHE "$ENV{HOME}/.cache/lanmo-windows")
    endif()
endif()
set(LANMO_WINDOWS_CACHE "${LANMO_WINDOWS_CACHE}" CACHE PATH "scripts/build-windows' cache folder")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LANMO_WINDOWS_CACHE)

list(APPEND CMAKE_FIND_ROOT_PATH
     "${LANMO_WINDOWS_CACHE}/prefix"
     "${LANMO_WINDOWS_CACHE}/qt6-mingw"
     /usr/${_lanmo_triple})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config files in the prefix, not the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${LANMO_WINDOWS_CACHE}/prefix/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Test programs built here run under Wine.
find_program(LANMO_WINE NAMES wine wine64 PATHS /usr/lib/wine)
if(LANMO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${LANMO_WINE}")
endif()
