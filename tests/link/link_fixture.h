// SPDX-License-Identifier: Apache-2.0
#pragma once
// Virtual cameras on the simulated bus, with a link session around them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/simulated/simulated_bus.h"
#include "link/device_table.h"
#include "sim/virtual_camera.h"
#include "tests/link/link_session.h"

namespace corvane {

// Owns the simulated bus, so that it exists before the session uses it.
struct SimulatedBusOwner {
  kit::SimulatedBus bus_;
};

class LinkFixture : public ::testing::Test, protected SimulatedBusOwner, protected LinkSession {
 protected:
  LinkFixture() : LinkSession(bus_) {}

  // Plugs a camera and waits until the registry announced it.
  std::shared_ptr<sim::VirtualCamera> Attach(sim::CameraSettings settings) {
    auto camera = std::make_shared<sim::VirtualCamera>(settings);
    plugged_.push_back(bus_.Plug(camera));
    ExpectMessage(notify::WM_DEVICE_ARRIVED, settings.deviceNumber);
    return camera;
  }

  WDU_DEVICE_HANDLE HandleOf(std::uint32_t deviceNumber) {
    WDU_DEVICE_HANDLE handle = nullptr;
    std::uint16_t linkTag = 0;
    EXPECT_EQ(FindDevice(deviceNumber, &handle, &linkTag), kOk);
    return handle;
  }

  // The trace's records of one kind.
  std::vector<kit::TraceRecord> Records(kit::TraceRecord::Kind kind) const {
    std::vector<kit::TraceRecord> found;
    for (const auto& record : trace_.Records())
      if (record.kind == kind) found.push_back(record);
    return found;
  }
  std::vector<kit::TraceRecord> Bulk() const { return Records(kit::TraceRecord::Kind::Bulk); }
  int Resets() const { return static_cast<int>(Records(kit::TraceRecord::Kind::Control).size()); }
  // Starts a fresh trace and sleep log for the part under test.
  void ClearLogs() {
    trace_.Clear();
    clock_.ClearSleeps();
  }

  std::vector<kit::BusDeviceId> plugged_;
};

inline sim::CameraSettings Camera(std::uint32_t deviceNumber, std::uint16_t linkTag,
                                  std::int32_t stepSize = 512) {
  sim::CameraSettings settings = sim::SettingsForFamily(2, deviceNumber);
  settings.linkTag = linkTag;
  settings.stepSize = stepSize;
  return settings;
}

using Bytes = std::vector<std::uint8_t>;

}  // namespace corvane
