// SPDX-License-Identifier: Apache-2.0
// Corvane on the machine's USB: keeps no settings, and takes no options but
// --help and --version, which end it without opening the window.
#include <optional>

#include "kit/kit.h"
#include "kit/libusb/libusb_bus.h"
#include "link/driver_connection.h"
#include "ui/updater_app.h"
#include "ui/window_start.h"

int main(int argc, char** argv) {
  if (const std::optional<int> ended = corvane::EndBeforeWindow(argc, argv)) return *ended;
  // Static, so that it outlives a driver connection left open by the Enter
  // and Escape paths, which is closed only as the process ends.
  static corvane::kit::LibusbBus bus(corvane::CameraDeviceIds());
  corvane::kit::UseBus(&bus);
  corvane::theApp.InitInstance();
  return 0;
}
