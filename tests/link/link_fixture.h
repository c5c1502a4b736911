#pragma once
// Virtual cameras on the simulated bus, the driver connection open on a
// recording window, the virtual clock and the kit's trace.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/kit.h"
#include "kit/simulated_bus.h"
#include "kit/trace_recorder.h"
#include "link/device_table.h"
#include "link/registry.h"
#include "platform/clock.h"
#include "platform/notify.h"
#include "sim/virtual_camera.h"

namespace corvane {

class LinkFixture : public ::testing::Test {
 protected:
  LinkFixture() : clockScope_(clock_), traceScope_(trace_), window_(messages_) {
    kit::UseBus(&bus_);
  }
  ~LinkFixture() override {
    CloseDriverConnection();
    kit::UseBus(nullptr);
  }

  void Open() { ASSERT_EQ(OpenDriverConnection(window_.handle()), S_OK); }

  // Plugs a camera and waits until the registry announced it.
  std::shared_ptr<sim::VirtualCamera> Attach(sim::CameraSettings settings) {
    auto camera = std::make_shared<sim::VirtualCamera>(settings);
    plugged_.push_back(bus_.Plug(camera));
    ExpectMessage(notify::WM_DEVICE_ARRIVED, settings.deviceNumber);
    return camera;
  }

  void ExpectMessage(std::uint32_t message, std::uint32_t deviceNumber) {
    const auto got = messages_.Take(5000);
    ASSERT_TRUE(got.has_value()) << "no message posted";
    EXPECT_EQ(*got, (notify::Message{message, deviceNumber, 0}));
  }

  WDU_DEVICE_HANDLE HandleOf(std::uint32_t deviceNumber) {
    WDU_DEVICE_HANDLE handle = nullptr;
    std::uint16_t linkTag = 0;
    EXPECT_EQ(FindDevice(deviceNumber, &handle, &linkTag), S_OK);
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

  clock::VirtualClock clock_;
  clock::ScopedClock clockScope_;
  kit::TraceRecorder trace_;
  kit::ScopedTraceSink traceScope_;
  notify::MessageQueue messages_;
  notify::ScopedWindow window_;
  kit::SimulatedBus bus_;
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
