# SPDX-License-Identifier: Apache-2.0
cmake_minimum_required(VERSION 3.25)
# Fails when a file includes one of our headers from a folder its own folder
# may not use. Run as: cmake -DROOT=<tree> -P check_layering.cmake
#
# Each folder may use those listed for it (and itself), its sub-folders too
# (the USB gadget of the VM tests keeps to sim/'s); tests, benchmarks and the
# demo may use anything. Test support (any */testing/ folder) is for those alone.
set(allowed_platform "")
set(allowed_wire "")
set(allowed_image platform)
set(allowed_kit platform)
set(allowed_sim kit wire platform)
set(allowed_link kit wire platform)
set(allowed_flash link image kit wire platform)
set(allowed_web platform)
set(allowed_ui flash link image sim kit wire platform)
set(allowed_cli web flash link image sim kit wire platform)
set(unrestricted tests bench ui/demo)

if(NOT ROOT)
  message(FATAL_ERROR "check_layering: set -DROOT to the source tree")
endif()

function(is_unrestricted relative result)
  foreach(prefix IN LISTS unrestricted)
    if(relative MATCHES "^${prefix}/")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

set(violations "")
foreach(folder platform wire image kit sim link flash web ui cli)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    is_unrestricted(${source} free)
    if(free)
      continue()
    endif()
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
      string(REGEX MATCH "^[^/]+" used "${header}")
      if(NOT EXISTS ${ROOT}/${used} OR NOT IS_DIRECTORY ${ROOT}/${used})
        continue()  # a header beside the file, or not one of ours
      endif()
      if(header MATCHES "/testing/" AND NOT source MATCHES "/testing/")
        list(APPEND violations "${source}: test support ${header} in a shipped folder")
      elseif(NOT used STREQUAL folder AND NOT used IN_LIST allowed_${folder})
        list(APPEND violations "${source}: ${folder}/ may not use ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes against the dependency order:\n  ${text}")
endif()
message(STATUS "Includes follow the dependency order")
