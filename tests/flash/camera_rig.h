// SPDX-License-Identifier: Apache-2.0
#pragma once
// Virtual cameras on the simulated bus, on the virtual clock, with the kit's
// trace recorded: what a flash run talks to in the tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "image/image_builder.h"
#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "kit/testing/trace_recorder.h"
#include "link/driver_connection.h"
#include "platform/clock.h"
#include "sim/virtual_camera.h"

namespace corvane::testing {

class CameraRig {
 public:
  CameraRig() : scopedClock_(clock), scopedTrace_(trace) { kit::UseBus(&bus); }
  ~CameraRig() {
    if (driverHandle != nullptr) CloseDriverConnection();
    kit::UseBus(nullptr);
  }
  CameraRig(const CameraRig&) = delete;
  CameraRig& operator=(const CameraRig&) = delete;

  std::shared_ptr<sim::VirtualCamera> Plug(const sim::CameraSettings& settings,
                                           kit::BusDeviceId* device = nullptr) {
    auto camera = std::make_shared<sim::VirtualCamera>(settings);
    const kit::BusDeviceId plugged = bus.Plug(camera);
    if (device != nullptr) *device = plugged;
    return camera;
  }
  // Waits until the cameras plugged before the connection opened are
  // recorded; the connection is the one a window (or a test) opened.
  void WaitForCameras() {
    ASSERT_NE(driverHandle, nullptr);
    ASSERT_TRUE(kit::WaitForAttachedReports(driverHandle, 10'000));
  }
  void Connect(notify::WindowHandle window) {
    ASSERT_TRUE(Succeeded(OpenDriverConnection(window)));
    WaitForCameras();
  }

  clock::VirtualClock clock;
  kit::SimulatedBus bus;
  kit::TraceRecorder trace;

 private:
  clock::ScopedClock scopedClock_;
  kit::ScopedTraceSink scopedTrace_;
};

// A sealed image of the family with a recognisable payload.
inline std::vector<std::uint8_t> SealedImage(std::int32_t family, std::size_t payloadSize = 3000) {
  std::vector<std::uint8_t> payload(payloadSize);
  for (std::size_t i = 0; i < payload.size(); ++i)
    payload[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return *BuildImage(family, payload);
}

}  // namespace corvane::testing
