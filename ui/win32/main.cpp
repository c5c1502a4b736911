// SPDX-License-Identifier: Apache-2.0
// Corvane on the machine's USB, as the native Windows dialog. It takes
// nothing from its command line and keeps no settings.
#include <windows.h>

#include "kit/kit.h"
#include "kit/libusb/libusb_bus.h"
#include "link/driver_connection.h"
#include "ui/updater_app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Static, so that it outlives a driver connection left open by the Enter
  // and Escape paths, which is closed only as the process ends.
  static corvane::kit::LibusbBus bus(corvane::CameraDeviceIds());
  corvane::kit::UseBus(&bus);
  corvane::theApp.InitInstance();
  return 0;
}
