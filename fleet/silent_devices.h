// SPDX-License-Identifier: Apache-2.0
#pragma once
// A bus between the kit and the real one that watches which devices with the
// camera's USB ids stay silent: at arrival the kit claims the camera's
// interface for the identity requests, keeps it when they are answered and
// releases it at once when not. A device still attached whose interface was
// claimed and released again (or could not be claimed) is there but did not
// answer; it never reaches the device table, so nothing else shows it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kit/bus_layer.h"

namespace corvane::fleet {

struct SilentDevice {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::string portPath;  // empty when the bus cannot tell
  // The status of its last failed transfer or claim; nothing when every one
  // went through (it answered with an error status).
  std::optional<DWORD> failure;
  // Tells one plugging in from another: counts up with each arrival.
  std::uint64_t arrival = 0;
};

class SilentDeviceWatch : public kit::BusLayer, private kit::BusEvents {
 public:
  SilentDeviceWatch(std::unique_ptr<kit::Bus> inner, kit::DeviceIds ids)
      : BusLayer(std::move(inner)), ids_(std::move(ids)) {}

  DWORD Start(kit::BusEvents& events) override;
  DWORD ClaimInterface(kit::BusDeviceId device, std::uint8_t interfaceNumber) override;
  void ReleaseInterface(kit::BusDeviceId device, std::uint8_t interfaceNumber) override;
  DWORD Bulk(kit::BusDeviceId device, std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size,
             std::uint32_t* moved, std::uint32_t timeoutMs) override;
  DWORD Control(kit::BusDeviceId device, const kit::SetupPacket& setup, std::uint8_t* data,
                std::uint32_t* moved, std::uint32_t timeoutMs) override;

  // The attached devices that did not answer, in the order they arrived.
  std::vector<SilentDevice> SilentDevices() const;
  // The identity requests were given up on: each attached device never asked
  // (its interface never claimed) did not answer either, for `status`.
  void CountUnaskedAsSilent(DWORD status);
  // Called on the kit's thread, with no lock held, whenever an attached
  // device is found silent (also when its interface is released as the kit
  // closes, which a listener should not outlive); empty: none.
  void OnSilent(std::function<void()> listener);

 private:
  struct Watched {
    std::uint64_t arrival = 0;
    SilentDevice device;
    bool claimed = false;  // the interface is held now
    bool refused = false;  // it was claimed and released, or could not be claimed
  };

  void Arrived(kit::BusDeviceId device, const kit::DeviceInfo& info) override;
  void Left(kit::BusDeviceId device) override;
  void EnumerationComplete() override { events_->EnumerationComplete(); }
  DWORD Noted(kit::BusDeviceId device, DWORD status);
  void Tell() const;

  const kit::DeviceIds ids_;
  kit::BusEvents* events_ = nullptr;
  mutable std::mutex mutex_;
  std::map<kit::BusDeviceId, Watched> attached_;
  std::uint64_t arrivals_ = 0;
  std::function<void()> listener_;
};

}  // namespace corvane::fleet
