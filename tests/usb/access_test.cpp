// SPDX-License-Identifier: Apache-2.0
// A camera that the user may not open is not the same as no camera: the bus
// waits a moment for udev to grant access, then keeps the reason.
#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "tests/usb/libusb_bus_fixture.h"
#include "tests/usb/loopback_peer.h"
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

}  // namespace
}  // namespace corvane::usbtest
