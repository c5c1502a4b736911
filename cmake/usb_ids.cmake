# SPDX-License-Identifier: Apache-2.0
# The camera's USB identifiers, set once here for the code, the udev rule and
# the AppStream data. The defaults are placeholders: 0x1209 is the vendor set
# aside for open and test hardware, 0x0001 and 0x0002 are its test products.
# A maker sets the real ones with -DCORVANE_USB_VENDOR=... -DCORVANE_USB_PRODUCTS=...
set(CORVANE_USB_VENDOR "0x1209" CACHE STRING "The camera's USB vendor identifier (0xVVVV)")
set(CORVANE_USB_PRODUCTS "0x0001;0x0002" CACHE STRING
    "The camera's USB product identifiers (0xPPPP;0xPPPP...)")

# The camera interface, which the tool opens; the camera's other interfaces
# are declined (and on Windows keep whatever driver they have).
set(CORVANE_USB_CAMERA_INTERFACE 3)

# Checks ID and gives its four hex digits in lower case, as sysfs shows them.
function(corvane_usb_id_digits id out)
  if(NOT id MATCHES "^0[xX]([0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F])$")
    message(FATAL_ERROR "USB identifier '${id}' is not of the form 0xHHHH")
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" digits)
  set(${out} "${digits}" PARENT_SCOPE)
endfunction()

corvane_usb_id_digits("${CORVANE_USB_VENDOR}" CORVANE_USB_VENDOR_DIGITS)
set(CORVANE_USB_PRODUCT_DIGITS "")
foreach(product IN LISTS CORVANE_USB_PRODUCTS)
  corvane_usb_id_digits("${product}" digits)
  list(APPEND CORVANE_USB_PRODUCT_DIGITS "${digits}")
endforeach()
if(NOT CORVANE_USB_PRODUCT_DIGITS)
  message(FATAL_ERROR "CORVANE_USB_PRODUCTS names no product")
endif()

# The same identifiers as C++ literals, for wire/usb_ids.h.
set(CORVANE_USB_VENDOR_CODE "0x${CORVANE_USB_VENDOR_DIGITS}")
list(LENGTH CORVANE_USB_PRODUCT_DIGITS CORVANE_USB_PRODUCT_COUNT)
list(TRANSFORM CORVANE_USB_PRODUCT_DIGITS PREPEND "0x" OUTPUT_VARIABLE codes)
list(JOIN codes ", " CORVANE_USB_PRODUCT_CODE)
