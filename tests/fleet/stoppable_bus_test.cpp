// SPDX-License-Identifier: Apache-2.0
// The bus under the runs: a bound thread reaches only its own device, and a
// stop refuses every transfer from then on, noting the stage it found.
#include "fleet/stoppable_bus.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "fleet/device_binding.h"
#include "fleet/stop_request.h"
#include "scripted_bus.h"

namespace corvane::fleet {
namespace {

class PassingBus : public cli::test::ScriptedBus {
  DWORD Transfer() override { return KIT_SUCCESS; }
};

class StoppableBusTest : public ::testing::Test {
 protected:
  StoppableBusTest() { StopRequest::Reset(); }
  ~StoppableBusTest() override { StopRequest::Reset(); }

  DWORD Send(kit::BusDeviceId device) {
    std::uint8_t byte = 0;
    std::uint32_t moved = 1;
    const DWORD status = bus_.Bulk(device, 0x01, &byte, 1, &moved, 1000);
    if (status != KIT_SUCCESS) {
      EXPECT_EQ(moved, 0u);
    }
    return status;
  }

  StoppableBus bus_{std::make_unique<PassingBus>()};
};

TEST_F(StoppableBusTest, ABoundThreadReachesOnlyTheDeviceItFirstReached) {
  DWORD first = 0, other = 0, again = 0;
  std::thread run([&] {
    const DeviceBinding binding;
    first = Send(1);
    other = Send(2);
    again = Send(1);
  });
  run.join();
  EXPECT_EQ(first, KIT_SUCCESS);
  EXPECT_EQ(other, KIT_DEVICE_GONE);
  EXPECT_EQ(again, KIT_SUCCESS);
  EXPECT_EQ(Send(2), KIT_SUCCESS);  // an unbound thread reaches any
}

TEST_F(StoppableBusTest, AStopRefusesEveryTransferFromThenOn) {
  StopRequest::Entered(FlashStage::Programming);
  EXPECT_EQ(Send(1), KIT_SUCCESS);
  StopRequest::Ask(SIGTERM);
  EXPECT_EQ(StopRequest::InEffect(), 0);  // asked, not yet refused
  StopRequest::Entered(FlashStage::Verifying);
  EXPECT_EQ(Send(1), KIT_FAILURE);
  StopRequest::Entered(FlashStage::Verified);
  EXPECT_EQ(Send(2), KIT_FAILURE);
  EXPECT_EQ(StopRequest::InEffect(), SIGTERM);
  EXPECT_EQ(StopRequest::StoppedIn(), FlashStage::Verifying);
}

}  // namespace
}  // namespace corvane::fleet
