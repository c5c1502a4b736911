// SPDX-License-Identifier: Apache-2.0
// corvane-demo: the Corvane window on a simulated bus with three virtual
// cameras, for trying the tool without hardware. It takes the window's
// options: --help and --version end it before the window opens.
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "ui/demo/demo_cameras.h"
#include "ui/updater_app.h"
#include "ui/window_start.h"

int main(int argc, char** argv) {
  if (const std::optional<int> ended = corvane::EndBeforeWindow(argc, argv)) return *ended;
  // Static, so that it outlives a driver connection left open by the Enter
  // and Escape paths, which is closed only as the process ends.
  static corvane::kit::SimulatedBus bus;
  corvane::demo::PlugDemoCameras(bus);
  corvane::kit::UseBus(&bus);

  // The file dialog opens where the build put the sample images.
  if (chdir(CORVANE_SAMPLES_DIR) == 0) {
    std::fprintf(stderr, "corvane-demo: sample images in %s\n", CORVANE_SAMPLES_DIR);
  }
  for (const auto& camera : corvane::demo::kDemoCameras) {
    std::fprintf(stderr, "corvane-demo: virtual camera %u takes family-%d images\n",
                 camera.deviceNumber, camera.family);
  }
  corvane::theApp.InitInstance();
  return 0;
}
