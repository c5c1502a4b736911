// SPDX-License-Identifier: Apache-2.0
#pragma once
// A simulated bus installed for the kit, and one connection opened on it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "kit/wdu.h"
#include "tests/kit/callback_log.h"
#include "tests/kit/test_device.h"

namespace corvane::kit::test {

// Lets a test run the kit against a simulated bus. SetUp installs the bus but opens nothing, so a
// test can plug devices before or after calling Open. Open hands the kit the callbacks of log_,
// where the reports can then be read.
inline constexpr std::uint16_t kVendor = 0x1234;
inline constexpr std::uint16_t kProduct = 0x0042;

// Interfaces 0..3 with distinct classes; 3 has a bulk OUT and IN pair.
inline DeviceInfo FourInterfaceDevice(std::uint16_t product = kProduct) {
  return MakeDeviceInfo(kVendor, product,
                        {{0, 0x03, 0x01, 0x01, {0x83}},
                         {1, 0x0A, 0x00, 0x00, {}},
                         {2, 0xFF, 0x02, 0x00, {}},
                         {3, 0xFF, 0x10, 0x05, {0x01, 0x81}}});
}

class KitFixture : public ::testing::Test {
 protected:
  void SetUp() override { UseBus(&bus_); }
  void TearDown() override {
    // The connection is closed while its bus is still installed.
    Close();
    UseBus(nullptr);
  }

  // By default the match is on the vendor alone, with zeros as wildcards, and the callback's
  // answer decides which interfaces are taken.
  DWORD Open(std::vector<WDU_MATCH_TABLE> matches = {{kVendor, 0, 0, 0, 0, 0, 0}},
             DWORD options = WD_ACKNOWLEDGE) {
    const WDU_EVENT_TABLE table = log_.Table();
    return WDU_Init(&driver_, matches.data(), static_cast<DWORD>(matches.size()), &table, options);
  }
  void Close() {
    if (driver_) WDU_Uninit(driver_);
    // Cleared so that a test may call Close itself and TearDown does not end the same connection
    // twice.
    driver_ = nullptr;
  }

  std::shared_ptr<TestDevice> NewDevice(DeviceInfo info = FourInterfaceDevice()) {
    return std::make_shared<TestDevice>(std::move(info));
  }
  BusDeviceId Plug(std::shared_ptr<TestDevice> device) { return bus_.Plug(std::move(device)); }

  SimulatedBus bus_;
  CallbackLog log_;
  WDU_DRIVER_HANDLE driver_ = nullptr;
};

}  // namespace corvane::kit::test
