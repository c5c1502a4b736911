// SPDX-License-Identifier: Apache-2.0
#pragma once
// A bus the test drives by hand: it keeps the events it was started with for
// the test to report through, grants every claim, and hands each transfer to
// Transfer, which a test's bus overrides to take time or fail.
#include "kit/bus.h"

namespace corvane::cli::test {

class ScriptedBus : public kit::Bus {
 public:
  DWORD Start(kit::BusEvents& events) override {
    events_ = &events;
    return KIT_SUCCESS;
  }
  void Stop() override {}
  DWORD ClaimInterface(kit::BusDeviceId, std::uint8_t) override { return KIT_SUCCESS; }
  void ReleaseInterface(kit::BusDeviceId, std::uint8_t) override {}
  DWORD Bulk(kit::BusDeviceId, std::uint8_t, std::uint8_t*, std::uint32_t, std::uint32_t* moved,
             std::uint32_t) override {
    *moved = 0;
    return Transfer();
  }
  DWORD Control(kit::BusDeviceId, const kit::SetupPacket&, std::uint8_t*, std::uint32_t* moved,
                std::uint32_t) override {
    *moved = 0;
    return Transfer();
  }

 protected:
  virtual DWORD Transfer() = 0;
  kit::BusEvents& Events() { return *events_; }

 private:
  kit::BusEvents* events_ = nullptr;
};

}  // namespace corvane::cli::test
