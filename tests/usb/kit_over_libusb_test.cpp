// SPDX-License-Identifier: Apache-2.0
// The kit's calls over the libusb bus: arrivals and removals reach the
// callbacks on the kit's thread, which may make synchronous transfers (inside
// libusb's event handling they would fail), and closing the connection with
// a camera attached lets go of it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <vector>

#include "kit/kit.h"
#include "kit/libusb/libusb_bus.h"
#include "link/driver_connection.h"
#include "platform/clock.h"
#include "tests/usb/kit_callbacks.h"
#include "tests/usb/loopback_peer.h"
#include "tests/usb/scoped_no_dac_override.h"
#include "tests/usb/usb_testbed.h"
#include "wire/usb_ids.h"

namespace corvane::usbtest {
namespace {

class KitOverLibusbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testbed_.InMockEnvironment())
        << "not on the emulated bus: run under umockdev-wrapper (ctest does)";
    kit::UseBus(&bus_);
  }
  void TearDown() override {
    Close();
    kit::UseBus(nullptr);
  }

  void Open() {
    const WDU_MATCH_TABLE matches[2] = {
        {wire::kCameraVendorId, wire::kCameraProductIds.front(), 0, 0, 0, 0, 0},
        {wire::kCameraVendorId, wire::kCameraProductIds.back(), 0, 0, 0, 0, 0}};
    const WDU_EVENT_TABLE table = callbacks_.Table();
    ASSERT_EQ(WDU_Init(&driver_, matches, 2, &table, WD_ACKNOWLEDGE), KIT_SUCCESS);
    ASSERT_TRUE(kit::WaitForAttachedReports(driver_, 10000));
  }
  void Close() {
    if (driver_ != nullptr) WDU_Uninit(driver_);
    driver_ = nullptr;
  }

  UsbTestbed testbed_;
  kit::LibusbBus bus_{CameraDeviceIds()};
  KitCallbacks callbacks_;
  WDU_DRIVER_HANDLE driver_ = nullptr;
};

TEST_F(KitOverLibusbTest, ReportsCamerasFromBeforeAndAfterInitAndTakesOnlyInterface3) {
  const auto before =
      testbed_.Plug(std::make_shared<LoopbackPeer>(wire::kCameraProductIds.front()));
  Open();
  ASSERT_EQ(callbacks_.Reports().size(), 4u);  // one report per interface
  const auto after = testbed_.Plug(std::make_shared<LoopbackPeer>(wire::kCameraProductIds.back()));
  ASSERT_TRUE(callbacks_.WaitFor(8));

  const std::vector<KitReport> taken = callbacks_.Taken();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].productId, wire::kCameraProductIds.front());
  EXPECT_EQ(taken[1].productId, wire::kCameraProductIds.back());
  for (const KitReport& report : taken) EXPECT_EQ(report.exchange, KIT_SUCCESS);
  for (const auto device : {before, after}) {
    EXPECT_TRUE(testbed_.Device(device).IsClaimed(3));
    for (std::uint8_t declined = 0; declined < 3; ++declined) {
      EXPECT_FALSE(testbed_.Device(device).IsClaimed(declined));
    }
  }
}

TEST_F(KitOverLibusbTest, ReportsTheRemovalOfTheTakenInterfaceAndEndsItsHandle) {
  const auto device = testbed_.Plug(std::make_shared<LoopbackPeer>());
  Open();
  const WDU_DEVICE_HANDLE handle = callbacks_.Taken().at(0).handle;
  testbed_.Unplug(device);
  ASSERT_TRUE(callbacks_.WaitFor(5));

  const std::vector<KitReport> reports = callbacks_.Reports();
  ASSERT_EQ(reports.size(), 5u);  // the declined interfaces are not reported as removed
  EXPECT_FALSE(reports[4].arrival);
  EXPECT_EQ(reports[4].handle, handle);
  std::uint8_t byte = 0;
  DWORD moved = 0;
  EXPECT_EQ(WDU_TransferBulk(handle, LoopbackPeer::kOut, 0, 0, &byte, 1, &moved, 1000),
            KIT_DEVICE_GONE);
}

TEST_F(KitOverLibusbTest, UninitWithACameraAttachedLetsGoAndReportsNothingMore) {
  const auto device = testbed_.Plug(std::make_shared<LoopbackPeer>());
  Open();
  const std::size_t reported = callbacks_.Reports().size();
  Close();
  EXPECT_FALSE(testbed_.Device(device).IsClaimed(3));

  testbed_.Unplug(device);
  testbed_.Plug(std::make_shared<LoopbackPeer>());
  // The bus is stopped: nothing can report these two. Give a stray report
  // the time to show.
  EXPECT_FALSE(callbacks_.WaitFor(reported + 1, 300));
}

TEST_F(KitOverLibusbTest, NamesACameraThatMayNotBeOpened) {
  const auto device = testbed_.Plug(std::make_shared<LoopbackPeer>());
  ASSERT_EQ(chmod(testbed_.NodeFile(device).c_str(), 0), 0);
  clock::VirtualClock clock;  // the bus's wait for access takes no time
  clock::ScopedClock useClock(clock);
  {
    ScopedNoDacOverride asUser;
    Open();
  }
  EXPECT_TRUE(callbacks_.Reports().empty());
  const std::vector<kit::AccessProblem> problems = kit::AccessProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].status, KIT_NO_PERMISSION);
}

}  // namespace
}  // namespace corvane::usbtest
