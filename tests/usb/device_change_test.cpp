// SPDX-License-Identifier: Apache-2.0
// How the libusb bus reports devices coming and going, over the real libusb
// on emulated devices: every case runs once with libusb's hotplug and once
// with the bus listing the devices again itself (as it does where libusb has
// no hotplug), and both must report the same.
#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/usb/libusb_bus_fixture.h"
#include "tests/usb/loopback_peer.h"
#include "tests/usb/manual_notices.h"

namespace corvane::usbtest {
namespace {

using ::testing::ElementsAre;
using Kind = BusEventLog::Event::Kind;

enum class Watch { kHotplug, kListing };

void PrintTo(Watch watch, std::ostream* out) {
  *out << (watch == Watch::kHotplug ? "hotplug" : "listing");
}

// Short, so that the cases below see several listings go by.
constexpr std::chrono::milliseconds kListingInterval{20};

kit::DeviceChangeWatch ChangeWatchFor(Watch watch) {
  return {.alwaysList = watch == Watch::kListing, .listingInterval = kListingInterval};
}

std::vector<Kind> Kinds(const std::vector<BusEventLog::Event>& events) {
  std::vector<Kind> kinds;
  for (const auto& event : events) kinds.push_back(event.kind);
  return kinds;
}

class DeviceChangeTest : public LibusbBusTest, public ::testing::WithParamInterface<Watch> {
 protected:
  DeviceChangeTest() : LibusbBusTest(ChangeWatchFor(GetParam())) {}
};

TEST_P(DeviceChangeTest, ReportsTheCamerasPresentAtStartThenCompletesEnumeration) {
  const std::uint16_t first = wire::kCameraProductIds.front();
  const std::uint16_t last = wire::kCameraProductIds.back();
  const auto otherProduct = static_cast<std::uint16_t>(last + 1);  // same vendor
  testbed_.Plug(std::make_shared<LoopbackPeer>(first));
  testbed_.Plug(std::make_shared<LoopbackPeer>(otherProduct));
  testbed_.Plug(std::make_shared<LoopbackPeer>(first, 0x1234));  // other vendor
  testbed_.Plug(std::make_shared<LoopbackPeer>(last));

  Start();
  const std::vector<BusEventLog::Event> events = events_.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].kind, Kind::EnumerationComplete);
  std::vector<std::uint16_t> products;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(events[i].kind, Kind::Arrived);
    products.push_back(events[i].info.device.idProduct);
  }
  EXPECT_THAT(products, ::testing::UnorderedElementsAre(first, last));
  EXPECT_NE(events[0].device, events[1].device);
  // Each where it was plugged: the first and the fourth port of bus 1.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(events[i].info.portPath, events[i].info.device.idProduct == first ? "1-1" : "1-4");
  }
}

// The second camera's arrival is seen by a later listing than the first's,
// so the first has been listed again by then: still reported once.
TEST_P(DeviceChangeTest, ReportsACameraPresentAtStartOnceAsOthersArrive) {
  testbed_.Plug(std::make_shared<LoopbackPeer>());
  Start();
  testbed_.Plug(std::make_shared<LoopbackPeer>());
  ASSERT_TRUE(events_.WaitFor(Kind::Arrived, 2));
  testbed_.Plug(std::make_shared<LoopbackPeer>());
  ASSERT_TRUE(events_.WaitFor(Kind::Arrived, 3));

  const std::vector<BusEventLog::Event> events = events_.Events();
  EXPECT_THAT(Kinds(events),
              ElementsAre(Kind::Arrived, Kind::EnumerationComplete, Kind::Arrived, Kind::Arrived));
  EXPECT_LT(events[0].device, events[2].device);
  EXPECT_LT(events[2].device, events[3].device);
}

TEST_P(DeviceChangeTest, ReportsPluggingAndUnpluggingWithFreshIds) {
  Start();
  const auto peer = std::make_shared<LoopbackPeer>();
  const UsbTestbed::DeviceNumber first = testbed_.Plug(peer);
  ASSERT_TRUE(events_.WaitFor(Kind::Arrived));
  const kit::BusDeviceId firstId = LastArrived();
  testbed_.Unplug(first);
  ASSERT_TRUE(events_.WaitFor(Kind::Left));
  testbed_.Plug(peer);
  ASSERT_TRUE(events_.WaitFor(Kind::Arrived, 2));

  const std::vector<BusEventLog::Event> events = events_.Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[2].device, firstId);
  EXPECT_NE(events[3].device, firstId);
  EXPECT_EQ(bus_.Bulk(firstId, LoopbackPeer::kOut, nullptr, 0, nullptr, 5000), KIT_DEVICE_GONE);
}

// One camera swapped for another, possibly within one listing: the one that
// went is reported before the one that came.
TEST_P(DeviceChangeTest, ReportsASwapAsLeavingThenArriving) {
  const UsbTestbed::DeviceNumber first = testbed_.Plug(std::make_shared<LoopbackPeer>());
  Start();
  const kit::BusDeviceId firstId = LastArrived();
  ASSERT_EQ(bus_.ClaimInterface(firstId, 3), KIT_SUCCESS);
  testbed_.Unplug(first);
  testbed_.Plug(std::make_shared<LoopbackPeer>());
  ASSERT_TRUE(events_.WaitFor(Kind::Arrived, 2));

  const std::vector<BusEventLog::Event> events = events_.Events();
  ASSERT_THAT(Kinds(events),
              ElementsAre(Kind::Arrived, Kind::EnumerationComplete, Kind::Left, Kind::Arrived));
  EXPECT_EQ(events[2].device, firstId);
  EXPECT_EQ(bus_.ClaimInterface(firstId, 3), KIT_DEVICE_GONE);
  EXPECT_EQ(bus_.ClaimInterface(events[3].device, 3), KIT_SUCCESS);
}

TEST_P(DeviceChangeTest, StopsWithADeviceAttachedAndStartsAfresh) {
  const auto device = testbed_.Plug(std::make_shared<LoopbackPeer>());
  Start();
  const kit::BusDeviceId first = LastArrived();
  ASSERT_EQ(bus_.ClaimInterface(first, 3), KIT_SUCCESS);
  bus_.Stop();
  EXPECT_FALSE(testbed_.Device(device).IsClaimed(3));
  testbed_.Unplug(device);  // nothing may report it now

  testbed_.Plug(std::make_shared<LoopbackPeer>());
  ASSERT_EQ(bus_.Start(events_), KIT_SUCCESS);
  ASSERT_TRUE(events_.WaitFor(Kind::EnumerationComplete, 2));
  const std::vector<BusEventLog::Event> events = events_.Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[2].kind, Kind::Arrived);
  EXPECT_GT(events[2].device, first);
}

std::string WatchName(const ::testing::TestParamInfo<Watch>& info) {
  return info.param == Watch::kHotplug ? "Hotplug" : "Listing";
}

INSTANTIATE_TEST_SUITE_P(EitherWatch, DeviceChangeTest,
                         ::testing::Values(Watch::kHotplug, Watch::kListing), WatchName);

// A watcher between two listings an hour apart still stops at once: its
// wait ends on the stop, not on the interval.
class ListingStopTest : public LibusbBusTest {
 protected:
  ListingStopTest()
      : LibusbBusTest({.alwaysList = true, .listingInterval = std::chrono::hours(1)}) {}
};

TEST_F(ListingStopTest, StopsInTheMiddleOfAnInterval) {
  testbed_.Plug(std::make_shared<LoopbackPeer>());
  Start();
  auto stopping = std::async(std::launch::async, [this] { bus_.Stop(); });
  ASSERT_EQ(stopping.wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "the watcher waits out its interval";
  EXPECT_THAT(Kinds(events_.Events()), ElementsAre(Kind::Arrived, Kind::EnumerationComplete));
}

// Where the system gives notices of devices coming and going (Windows), the
// bus lists at once on each. Its intervals are an hour, so that only a
// notice can explain a prompt report.
class NoticedListingTest : public LibusbBusTest {
 protected:
  explicit NoticedListingTest(ManualNotices::System system = ManualNotices::System::kGives,
                              std::chrono::milliseconds listingInterval = std::chrono::hours(1))
      : LibusbBusTest({.alwaysList = true,
                       .listingInterval = listingInterval,
                       .noticedListingInterval = std::chrono::hours(1),
                       .notices = &notices_}),
        notices_(system) {}
  ~NoticedListingTest() override { bus_.Stop(); }  // before the notices go

  ManualNotices notices_;
};

TEST_F(NoticedListingTest, ListsAtOnceOnANoticeUntilStopped) {
  Start();
  const UsbTestbed::DeviceNumber device = testbed_.Plug(std::make_shared<LoopbackPeer>());
  ASSERT_TRUE(notices_.Notify());
  ASSERT_TRUE(events_.WaitFor(Kind::Arrived));
  testbed_.Unplug(device);
  ASSERT_TRUE(notices_.Notify());
  ASSERT_TRUE(events_.WaitFor(Kind::Left));

  bus_.Stop();
  EXPECT_FALSE(notices_.Notify()) << "the stopped bus still takes notices";
  EXPECT_THAT(Kinds(events_.Events()),
              ElementsAre(Kind::EnumerationComplete, Kind::Arrived, Kind::Left));
}

// Refused notices leave the bus listing at the interval for no notices.
class RefusedNoticesTest : public NoticedListingTest {
 protected:
  RefusedNoticesTest() : NoticedListingTest(ManualNotices::System::kRefuses, kListingInterval) {}
};

TEST_F(RefusedNoticesTest, ListsAtTheShortInterval) {
  Start();
  testbed_.Plug(std::make_shared<LoopbackPeer>());
  EXPECT_TRUE(events_.WaitFor(Kind::Arrived));
}

}  // namespace
}  // namespace corvane::usbtest
