// SPDX-License-Identifier: Apache-2.0
#include <cstdlib>

#include "cli/session/real_usb_bus.h"
#include "kit/libusb/libusb_bus.h"
#include "link/driver_connection.h"

namespace corvane::cli {
namespace {

// libusb reads LIBUSB_DEBUG as it initialises: 4 is its most detailed log.
void SetLibusbDebug() {
#ifdef _WIN32
  _putenv_s("LIBUSB_DEBUG", "4");
#else
  ::setenv("LIBUSB_DEBUG", "4", 1);
#endif
}

}  // namespace

std::unique_ptr<kit::Bus> MakeRealUsbBus(bool libusbDebug) {
  if (libusbDebug) SetLibusbDebug();
  return std::make_unique<kit::LibusbBus>(CameraDeviceIds());
}

}  // namespace corvane::cli
