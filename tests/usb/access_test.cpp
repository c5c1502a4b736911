// SPDX-License-Identifier: Apache-2.0
// A camera that the user may not open is not the same as no camera: the bus
// waits a moment for udev to grant access, then keeps the reason.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "tests/usb/libusb_bus_fixture.h"
#include "tests/usb/loopback_peer.h"
#include "tests/usb/manual_notices.h"
#include "tests/usb/scoped_no_dac_override.h"

namespace corvane::usbtest {
namespace {

// Makes a file readable and writable for its owner after a number of pauses,
// as udev's rule takes effect a moment after the device appeared.
class GrantingClock : public clock::Clock {
 public:
  GrantingClock(std::string file, int grantAfterPauses)
      : file_(std::move(file)), grantAfter_(grantAfterPauses) {}
  std::uint64_t NowMs() override { return now_; }
  void Sleep(std::uint32_t ms) override {
    now_ += ms;
    if (++pauses_ == grantAfter_) chmod(file_.c_str(), 0600);
  }
  int pauses() const { return pauses_; }

 private:
  const std::string file_;
  const int grantAfter_;
  std::atomic<std::uint64_t> now_{0};
  std::atomic<int> pauses_{0};
};

class LibusbBusAccessTest : public LibusbBusTest {
 protected:
  explicit LibusbBusAccessTest(kit::DeviceChangeWatch watch = {}) : LibusbBusTest(watch) {}

  void SetUp() override {
    LibusbBusTest::SetUp();
    device_ = testbed_.Plug(std::make_shared<LoopbackPeer>(wire::kCameraProductIds.back()));
    ASSERT_EQ(chmod(testbed_.NodeFile(device_).c_str(), 0), 0);
  }

  // As a user without the rule: the bus's threads open devices like one.
  void StartWithoutRoot() {
    ScopedNoDacOverride asUser;
    Start();
  }

  UsbTestbed::DeviceNumber device_ = 0;
};

TEST_F(LibusbBusAccessTest, RecordsACameraItMayNotOpenAfterRetrying) {
  GrantingClock clock(testbed_.NodeFile(device_), -1);
  clock::ScopedClock useClock(clock);
  StartWithoutRoot();

  ASSERT_EQ(events_.Events().size(), 1u);  // only the end of the enumeration
  const std::vector<kit::AccessProblem> problems = bus_.AccessProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].vendorId, wire::kCameraVendorId);
  EXPECT_EQ(problems[0].productId, wire::kCameraProductIds.back());
  EXPECT_EQ(problems[0].location, "bus 1 device " + std::to_string(device_));
  EXPECT_EQ(problems[0].status, KIT_NO_PERMISSION);
  EXPECT_GE(clock.NowMs(), kit::LibusbBus::kAccessRetryMs);
  EXPECT_LE(clock.NowMs(), kit::LibusbBus::kAccessRetryMs + kit::LibusbBus::kAccessRetryPauseMs);
}

TEST_F(LibusbBusAccessTest, OpensTheCameraOnceAccessIsGranted) {
  GrantingClock clock(testbed_.NodeFile(device_), 3);
  clock::ScopedClock useClock(clock);
  StartWithoutRoot();

  const std::vector<BusEventLog::Event> events = events_.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::Arrived);
  EXPECT_EQ(clock.pauses(), 3);
  EXPECT_TRUE(bus_.AccessProblems().empty());
}

// Where the bus lists the devices itself (Windows), a camera it could not
// open is tried again on a later listing, as when its driver is bound after
// it came. Only notices list here: the intervals are an hour.
class RelistedAccessTest : public LibusbBusAccessTest {
 protected:
  RelistedAccessTest()
      : LibusbBusAccessTest({.alwaysList = true,
                             .listingInterval = std::chrono::hours(1),
                             .noticedListingInterval = std::chrono::hours(1),
                             .notices = &notices_}) {}
  ~RelistedAccessTest() override { bus_.Stop(); }  // before the notices go

  ManualNotices notices_;
};

TEST_F(RelistedAccessTest, OpensACameraRefusedAtFirstOnALaterListing) {
  GrantingClock clock(testbed_.NodeFile(device_), -1);
  clock::ScopedClock useClock(clock);
  StartWithoutRoot();
  ASSERT_EQ(bus_.AccessProblems().size(), 1u);

  // Still refused on this listing; the other camera's arrival, queued after
  // the retry, shows that it is done.
  testbed_.Plug(std::make_shared<LoopbackPeer>());
  ASSERT_TRUE(notices_.Notify());
  ASSERT_TRUE(events_.WaitFor(Kind::Arrived));
  EXPECT_EQ(bus_.AccessProblems().size(), 1u) << "one camera, reported once per listing";

  ASSERT_EQ(chmod(testbed_.NodeFile(device_).c_str(), 0600), 0);
  ASSERT_TRUE(notices_.Notify());
  ASSERT_TRUE(events_.WaitFor(Kind::Arrived, 2));
  const BusEventLog::Event refused = events_.Events().back();
  EXPECT_EQ(refused.info.portPath, "1-1");
  EXPECT_TRUE(bus_.AccessProblems().empty());
  EXPECT_EQ(bus_.ClaimInterface(refused.device, 3), KIT_SUCCESS);
}

}  // namespace
}  // namespace corvane::usbtest
