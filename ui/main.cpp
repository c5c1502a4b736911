// Corvane on the machine's USB: takes no options and keeps no settings.
#include "kit/kit.h"
#include "kit/libusb/libusb_bus.h"
#include "ui/updater_app.h"

int main() {
  // Static, so that it outlives a driver connection left open by the Enter
  // and Escape paths, which is closed only as the process ends.
  static corvane::kit::LibusbBus bus;
  corvane::kit::UseBus(&bus);
  corvane::theApp.InitInstance();
  return 0;
}
