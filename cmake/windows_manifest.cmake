# SPDX-License-Identifier: Apache-2.0
# The application manifest of a Windows program, made from
# cmake/corvane.manifest.in; its .rc file embeds it as RT_MANIFEST 1.
function(corvane_windows_manifest program out)
  set(CORVANE_MANIFEST_PROGRAM ${program})
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${program}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/corvane.manifest.in ${file} @ONLY)
  set(${out} ${file} PARENT_SCOPE)
endfunction()
