// SPDX-License-Identifier: Apache-2.0
#pragma once
// Virtual cameras on the simulated bus, under the silent-device watch and
// the stoppable bus as the product stacks them, on the virtual clock, with
// the driver connection open: what a station serves in the tests. The rig
// is the station's source of cameras.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "fleet/attached_cameras.h"
#include "fleet/camera_source.h"
#include "fleet/silent_devices.h"
#include "fleet/stop_request.h"
#include "fleet/stoppable_bus.h"
#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "link/driver_connection.h"
#include "platform/clock.h"
#include "platform/notify.h"
#include "sim/camera_settings.h"
#include "sim/virtual_camera.h"

namespace corvane::fleet::testing {

class StationRig : public CameraSource {
 public:
  StationRig() : scopedClock_(clock_) {
    StopRequest::Reset();
    auto simulated = std::make_unique<kit::SimulatedBus>();
    simulated_ = simulated.get();
    auto watch = std::make_unique<SilentDeviceWatch>(std::move(simulated), CameraDeviceIds());
    watch_ = watch.get();
    bus_ = std::make_unique<StoppableBus>(std::move(watch));
    kit::UseBus(bus_.get());
    window_.emplace(queue_);
    EXPECT_TRUE(Succeeded(OpenDriverConnection(window_->handle())));
  }
  ~StationRig() override {
    if (driverHandle != nullptr) CloseDriverConnection();
    window_.reset();
    kit::UseBus(nullptr);
    StopRequest::Reset();
  }
  StationRig(const StationRig&) = delete;
  StationRig& operator=(const StationRig&) = delete;

  // A camera of `family`; the station hears of it through the queue.
  kit::BusDeviceId Plug(std::int32_t family, std::uint32_t deviceNumber, std::string port = {}) {
    return Plug(sim::SettingsForFamily(family, deviceNumber), std::move(port));
  }
  kit::BusDeviceId Plug(const sim::CameraSettings& settings, std::string port = {}) {
    return simulated_->Plug(std::make_shared<sim::VirtualCamera>(settings), std::move(port));
  }
  void Unplug(kit::BusDeviceId device) { simulated_->Unplug(device); }
  // Takes the notifications until `count` cameras are attached.
  void AwaitCameras(std::size_t count) {
    while (cameras_.List().size() < count) ASSERT_TRUE(AwaitNotification(10'000).has_value());
  }

  void HandleNotifications() override {
    while (const auto message = queue_.TryTake()) cameras_.Apply(*message);
  }
  std::optional<notify::Message> AwaitNotification(int timeoutMs) override {
    const auto message = queue_.Take(timeoutMs < 0 ? INT_MAX : timeoutMs);
    if (message) cameras_.Apply(*message);
    return message;
  }
  void Post(const notify::Message& message) override { queue_.Enqueue(message); }
  const std::vector<std::uint32_t>& Cameras() const override { return cameras_.List(); }
  std::vector<SilentDevice> SilentDevices() const override { return watch_->SilentDevices(); }
  void OnSilentDevice(std::function<void()> listener) override {
    watch_->OnSilent(std::move(listener));
  }

 private:
  clock::VirtualClock clock_;
  clock::ScopedClock scopedClock_;
  kit::SimulatedBus* simulated_ = nullptr;  // within bus_
  SilentDeviceWatch* watch_ = nullptr;      // within bus_
  std::unique_ptr<kit::Bus> bus_;
  notify::MessageQueue queue_;
  std::optional<notify::ScopedWindow> window_;
  AttachedCameras cameras_;
};

}  // namespace corvane::fleet::testing
