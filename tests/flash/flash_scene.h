// SPDX-License-Identifier: Apache-2.0
#pragma once
// One camera of family 0 on the rig, a sealed family-0 image on disk, and a
// recording view whose inputs name both: a run that nothing disturbs
// succeeds. Tests change one thing and run.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "camera_rig.h"
#include "flash/flash_update.h"
#include "platform/notify.h"
#include "recording_view.h"
#include "sim/camera_commands.h"
#include "temp_dir.h"

namespace corvane::testing {

inline constexpr std::uint32_t kCameraNumber = 1234;

class FlashScene {
 public:
  explicit FlashScene(std::uint32_t programmingMs = 3000) {
    sim::CameraSettings settings = sim::SettingsForFamily(0, kCameraNumber);
    settings.programmingMs = programmingMs;
    camera = rig.Plug(settings);
    rig.Connect(window.handle());
    const auto arrived = windowQueue.Take(10'000);
    EXPECT_TRUE(arrived && arrived->wParam == kCameraNumber);
    image = SealedImage(0);
    view.filePath = dir.Write("image.bin", image);
    view.deviceText = std::to_string(kCameraNumber);
    rig.clock.ClearSleeps();
    rig.trace.Clear();
  }

  FlashOutcome Run() { return RunFlashUpdate(view); }

  // Plugs a further camera while the connection is open and selects it.
  std::shared_ptr<sim::VirtualCamera> PlugAndSelect(const sim::CameraSettings& settings) {
    auto added = rig.Plug(settings);
    const auto arrived = windowQueue.Take(10'000);
    EXPECT_TRUE(arrived && arrived->message == notify::WM_DEVICE_ARRIVED &&
                arrived->wParam == settings.deviceNumber);
    view.deviceText = std::to_string(settings.deviceNumber);
    rig.trace.Clear();
    return added;
  }

  // The commands the selected camera received, by code.
  std::map<std::uint16_t, int> Commands() const { return camera->Counters().commands; }
  int Polls() const {
    const auto commands = Commands();
    const auto found = commands.find(wire::CMD_GET_PROGRAM_STATUS);
    return found == commands.end() ? 0 : found->second;
  }
  // The pauses of the programming wait (the link's short framing pauses left out).
  std::vector<std::uint32_t> WaitPauses() const {
    std::vector<std::uint32_t> pauses;
    for (std::uint32_t ms : rig.clock.Sleeps()) {
      if (ms >= 100) pauses.push_back(ms);
    }
    return pauses;
  }

  CameraRig rig;
  notify::MessageQueue windowQueue;
  notify::ScopedWindow window{windowQueue};
  std::shared_ptr<sim::VirtualCamera> camera;
  TempDir dir;
  std::vector<std::uint8_t> image;
  RecordingView view;
};

}  // namespace corvane::testing
