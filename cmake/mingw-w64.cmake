# SPDX-License-Identifier: Apache-2.0
# Cross-builds for 64-bit Windows with mingw-w64 (posix threads, for
# std::thread and std::mutex) against the libraries that scripts/windows-deps
# builds into its cache.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(CORVANE_WINDOWS_DEPS "$ENV{XDG_CACHE_HOME}/corvane/windows-deps" CACHE PATH "")
else()
  set(CORVANE_WINDOWS_DEPS "$ENV{HOME}/.cache/corvane/windows-deps" CACHE PATH "")
endif()
# scripts/windows-deps uses this file itself while it fills the cache.
if(NOT DEFINED ENV{CORVANE_FILLING_WINDOWS_DEPS} AND NOT EXISTS "${CORVANE_WINDOWS_DEPS}/.complete")
  message(FATAL_ERROR "No Windows libraries in ${CORVANE_WINDOWS_DEPS}: run scripts/windows-deps")
endif()

# Only the Windows libraries: nothing from the host's /usr.
set(CMAKE_FIND_ROOT_PATH "${CORVANE_WINDOWS_DEPS}" /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${CORVANE_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# One self-contained .exe per program: Wine and users find no mingw DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(ZLIB_USE_STATIC_LIBS ON)

# Tests run under Wine; they are listed when ctest runs, not at build time.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run")
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
