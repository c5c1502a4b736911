// SPDX-License-Identifier: Apache-2.0
#pragma once
// A bus laid over another that passes every call on to it: a layer that
// watches or refuses some calls overrides only those.
#include <memory>
#include <utility>

#include "kit/bus.h"

namespace corvane::kit {

class BusLayer : public Bus {
 public:
  explicit BusLayer(std::unique_ptr<Bus> inner) : inner_(std::move(inner)) {}

  DWORD Start(BusEvents& events) override { return inner_->Start(events); }
  void Stop() override { inner_->Stop(); }
  DWORD ClaimInterface(BusDeviceId device, std::uint8_t interfaceNumber) override {
    return inner_->ClaimInterface(device, interfaceNumber);
  }
  void ReleaseInterface(BusDeviceId device, std::uint8_t interfaceNumber) override {
    inner_->ReleaseInterface(device, interfaceNumber);
  }
  DWORD Bulk(BusDeviceId device, std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size,
             std::uint32_t* moved, std::uint32_t timeoutMs) override {
    return inner_->Bulk(device, endpoint, data, size, moved, timeoutMs);
  }
  DWORD Control(BusDeviceId device, const SetupPacket& setup, std::uint8_t* data,
                std::uint32_t* moved, std::uint32_t timeoutMs) override {
    return inner_->Control(device, setup, data, moved, timeoutMs);
  }
  std::vector<AccessProblem> AccessProblems() override { return inner_->AccessProblems(); }

 private:
  std::unique_ptr<Bus> inner_;
};

}  // namespace corvane::kit
