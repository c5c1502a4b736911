# SPDX-License-Identifier: Apache-2.0
# Signing of the Windows programs and the installer: with a certificate
# given, each is signed as it is built (scripts/sign-windows); without one
# they stay unsigned.
set(CORVANE_SIGNING_CERT "" CACHE FILEPATH "A PKCS#12 file to sign the Windows programs with")
set(CORVANE_SIGNING_PASSWORD_FILE "" CACHE FILEPATH "A file holding the password of CORVANE_SIGNING_CERT")
set(CORVANE_TIMESTAMP_URL "" CACHE STRING "An RFC 3161 time-stamping service for the signatures")
if(CORVANE_SIGNING_CERT)
  if(NOT EXISTS "${CORVANE_SIGNING_PASSWORD_FILE}")
    message(FATAL_ERROR "CORVANE_SIGNING_CERT needs CORVANE_SIGNING_PASSWORD_FILE, a file with its password")
  endif()
  find_program(CORVANE_OSSLSIGNCODE osslsigncode REQUIRED)
  set(CORVANE_SIGN_COMMAND ${PROJECT_SOURCE_DIR}/scripts/sign-windows ${CORVANE_SIGNING_CERT}
                           ${CORVANE_SIGNING_PASSWORD_FILE})
  if(CORVANE_TIMESTAMP_URL)
    set(CORVANE_SIGN_COMMAND ${CMAKE_COMMAND} -E env CORVANE_TIMESTAMP_URL=${CORVANE_TIMESTAMP_URL}
                             ${CORVANE_SIGN_COMMAND})
  endif()
endif()

# Signs TARGET's program each time it is linked, when a certificate is given.
function(corvane_sign_windows_program target)
  if(CORVANE_SIGN_COMMAND)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CORVANE_SIGN_COMMAND} $<TARGET_FILE:${target}>
      COMMENT "Signing ${target}" VERBATIM)
  endif()
endfunction()
