// SPDX-License-Identifier: Apache-2.0
#include "fleet/silent_devices.h"

#include <algorithm>

namespace corvane::fleet {

DWORD SilentDeviceWatch::Start(kit::BusEvents& events) {
  events_ = &events;
  return BusLayer::Start(*this);
}

void SilentDeviceWatch::Arrived(kit::BusDeviceId device, const kit::DeviceInfo& info) {
  if (ids_.Match(info.device.idVendor, info.device.idProduct)) {
    std::lock_guard lock(mutex_);
    Watched& watched = attached_[device];
    watched.arrival = ++arrivals_;
    watched.device = SilentDevice{info.device.idVendor, info.device.idProduct, info.portPath,
                                  std::nullopt, watched.arrival};
  }
  events_->Arrived(device, info);
}

void SilentDeviceWatch::Left(kit::BusDeviceId device) {
  {
    std::lock_guard lock(mutex_);
    attached_.erase(device);
  }
  events_->Left(device);
}

DWORD SilentDeviceWatch::ClaimInterface(kit::BusDeviceId device, std::uint8_t interfaceNumber) {
  const DWORD status = BusLayer::ClaimInterface(device, interfaceNumber);
  {
    std::lock_guard lock(mutex_);
    const auto it = attached_.find(device);
    if (it == attached_.end()) return status;
    it->second.claimed = status == KIT_SUCCESS;
    it->second.refused = status != KIT_SUCCESS;
    if (status == KIT_SUCCESS) return status;
    it->second.device.failure = status;
  }
  Tell();
  return status;
}

void SilentDeviceWatch::ReleaseInterface(kit::BusDeviceId device, std::uint8_t interfaceNumber) {
  BusLayer::ReleaseInterface(device, interfaceNumber);
  {
    std::lock_guard lock(mutex_);
    const auto it = attached_.find(device);
    if (it == attached_.end() || !it->second.claimed) return;
    it->second.claimed = false;
    it->second.refused = true;
  }
  Tell();
}

void SilentDeviceWatch::OnSilent(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

void SilentDeviceWatch::Tell() const {
  std::function<void()> listener;
  {
    std::lock_guard lock(mutex_);
    listener = listener_;
  }
  if (listener) listener();
}

DWORD SilentDeviceWatch::Bulk(kit::BusDeviceId device, std::uint8_t endpoint, std::uint8_t* data,
                              std::uint32_t size, std::uint32_t* moved, std::uint32_t timeoutMs) {
  return Noted(device, BusLayer::Bulk(device, endpoint, data, size, moved, timeoutMs));
}

DWORD SilentDeviceWatch::Control(kit::BusDeviceId device, const kit::SetupPacket& setup,
                                 std::uint8_t* data, std::uint32_t* moved,
                                 std::uint32_t timeoutMs) {
  return Noted(device, BusLayer::Control(device, setup, data, moved, timeoutMs));
}

DWORD SilentDeviceWatch::Noted(kit::BusDeviceId device, DWORD status) {
  if (status == KIT_SUCCESS) return status;
  std::lock_guard lock(mutex_);
  const auto it = attached_.find(device);
  if (it != attached_.end()) it->second.device.failure = status;
  return status;
}

void SilentDeviceWatch::CountUnaskedAsSilent(DWORD status) {
  std::lock_guard lock(mutex_);
  for (auto& [id, watched] : attached_) {
    if (watched.claimed || watched.refused) continue;
    watched.refused = true;
    watched.device.failure = status;
  }
}

std::vector<SilentDevice> SilentDeviceWatch::SilentDevices() const {
  std::vector<const Watched*> silent;
  std::lock_guard lock(mutex_);
  for (const auto& [id, watched] : attached_) {
    if (watched.refused && !watched.claimed) silent.push_back(&watched);
  }
  std::sort(silent.begin(), silent.end(),
            [](const Watched* a, const Watched* b) { return a->arrival < b->arrival; });
  std::vector<SilentDevice> devices;
  for (const Watched* watched : silent) devices.push_back(watched->device);
  return devices;
}

}  // namespace corvane::fleet
