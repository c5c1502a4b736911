# SPDX-License-Identifier: Apache-2.0
# The Debian package: `cpack -G DEB` in a build folder makes
# corvane_<version>_<arch>.deb from the install rules.
set(CORVANE_MAINTAINER "Corvane maintainers <corvane@example.org>" CACHE STRING
    "The package's maintainer: name <address>")

# Debian keeps the licence text once, in common-licenses; the package
# points there and carries its changelog, both as Debian lays them out.
execute_process(COMMAND date -u -R -d "${CORVANE_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE CORVANE_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(doc_dir ${CMAKE_CURRENT_BINARY_DIR}/doc)
configure_file(debian/copyright.in ${doc_dir}/copyright @ONLY)
configure_file(debian/changelog.in ${doc_dir}/changelog @ONLY)
add_custom_command(
  OUTPUT ${doc_dir}/changelog.gz
  COMMAND gzip -9nf -k ${doc_dir}/changelog
  DEPENDS ${doc_dir}/changelog
  VERBATIM)
add_custom_target(corvane_changelog ALL DEPENDS ${doc_dir}/changelog.gz)
install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "Velmo AG")
set(CPACK_PACKAGE_CONTACT "${CORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "firmware updater for Velmo infrared cameras")
set(CPACK_PACKAGE_DESCRIPTION
    "Corvane writes a new firmware image into the flash memory of a USB-attached
Velmo infrared camera. Before it touches the camera it checks the image:
which camera family it was built for and whether its CRC-32 holds. It
downloads the image, shows the camera's progress while it programs its
flash, and reads the flash back to verify it.
.
The package holds the window, Corvane, and the same update for scripts and
headless machines, corvane-cli, with a udev rule that lets the logged-in
user open the cameras.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CORVANE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
