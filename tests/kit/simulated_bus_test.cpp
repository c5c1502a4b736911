// SPDX-License-Identifier: Apache-2.0
#include "kit/simulated/simulated_bus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "tests/kit/test_device.h"

namespace corvane::kit::test {
namespace {

// Keeps the bus's events as text, e.g. "+1" arrived, "-1" left, "done".
class EventLog : public BusEvents {
 public:
  void Arrived(BusDeviceId device, const DeviceInfo&) override {
    Add("+" + std::to_string(device));
  }
  void Left(BusDeviceId device) override { Add("-" + std::to_string(device)); }
  void EnumerationComplete() override { Add("done"); }
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  void Add(std::string event) {
    // Needed because the threaded test makes bus calls from several threads while they share one
    // log.
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  std::mutex mutex_;
  std::vector<std::string> events_;
};

// The interface numbers have a gap, and each interface has its own endpoints, so a test can tell
// an interface that does not exist from one that is merely unclaimed.
std::shared_ptr<TestDevice> CameraLike() {
  return std::make_shared<TestDevice>(
      MakeDeviceInfo(0x1234, 1, {{0, 0xFF, 0, 0, {0x83}}, {3, 0xFF, 0, 0, {0x01, 0x81}}}));
}

using Strings = std::vector<std::string>;

TEST(SimulatedBus, ReportsPresentDevicesThenChangesUntilStopped) {
  SimulatedBus bus;
  EventLog events;
  const BusDeviceId a = bus.Plug(CameraLike());
  const BusDeviceId b = bus.Plug(CameraLike());
  bus.Unplug(a);  // before Start: silent
  ASSERT_EQ(bus.Start(events), KIT_SUCCESS);
  EventLog other;
  // A second listener is refused while the first is active, and its log must stay empty to the
  // end.
  EXPECT_EQ(bus.Start(other), KIT_BUSY);
  const BusDeviceId c = bus.Plug(CameraLike());
  bus.Unplug(b);
  bus.Unplug(b);  // twice: once reported
  bus.Stop();
  bus.Unplug(c);
  // Device a left before Start, so it never appears. Device b is listed as present, then "done"
  // closes that list, and the later changes follow in order. The departure of c came after Stop
  // and is missing.
  EXPECT_EQ(events.Events(), (Strings{"+" + std::to_string(b), "done", "+" + std::to_string(c),
                                      "-" + std::to_string(b)}));
  EXPECT_TRUE(other.Events().empty());
  // Stop silences the reports only; the unplug itself still took effect.
  EXPECT_FALSE(bus.IsPlugged(c));
}

TEST(SimulatedBus, TransfersNeedAPluggedDeviceAndAClaimedInterface) {
  SimulatedBus bus;
  auto peer = CameraLike();
  const BusDeviceId id = bus.Plug(peer);
  std::uint8_t byte = 0x40;
  std::uint32_t moved = 0;
  // Endpoint 0x01 belongs to interface 3, which nobody has claimed yet.
  EXPECT_EQ(bus.Bulk(id, 0x01, &byte, 1, &moved, 0), KIT_FAILURE) << "not claimed";
  EXPECT_EQ(bus.ClaimInterface(id, 7), KIT_INVALID_ARGUMENT);
  EXPECT_EQ(bus.ClaimInterface(id, 3), KIT_SUCCESS);
  EXPECT_EQ(bus.ClaimInterface(id, 3), KIT_BUSY);
  // With interface 3 claimed, two refusals can be told apart: 0x02 is on no interface at all,
  // while 0x83 exists but belongs to the unclaimed interface 0.
  EXPECT_EQ(bus.Bulk(id, 0x02, &byte, 1, &moved, 0), KIT_INVALID_ARGUMENT) << "no such endpoint";
  EXPECT_EQ(bus.Bulk(id, 0x83, &byte, 1, &moved, 0), KIT_FAILURE) << "interface 0 not claimed";
  EXPECT_EQ(bus.Bulk(id, 0x01, &byte, 1, &moved, 0), KIT_SUCCESS);
  EXPECT_EQ(moved, 1u);
  EXPECT_EQ(peer->Written(), std::vector<std::uint8_t>{0x40});

  bus.ReleaseInterface(id, 3);
  EXPECT_FALSE(bus.IsClaimed(id, 3));
  bus.FailClaims(id, KIT_NO_PERMISSION);
  EXPECT_EQ(bus.ClaimInterface(id, 3), KIT_NO_PERMISSION);
  // Setting KIT_SUCCESS lifts the forced failure, so the next claim goes through.
  bus.FailClaims(id, KIT_SUCCESS);
  EXPECT_EQ(bus.ClaimInterface(id, 3), KIT_SUCCESS);

  bus.Unplug(id);
  // Absence outranks other errors: bulk, control and claim calls all answer that the device is
  // gone, and an id that was never given out gets the same answer.
  EXPECT_EQ(bus.Bulk(id, 0x01, &byte, 1, &moved, 0), KIT_DEVICE_GONE);
  EXPECT_EQ(bus.Control(id, SetupPacket{0x41, 0, 0, 3, 0}, nullptr, &moved, 0), KIT_DEVICE_GONE);
  EXPECT_EQ(bus.ClaimInterface(id, 3), KIT_DEVICE_GONE);
  EXPECT_EQ(bus.Bulk(999, 0x01, &byte, 1, &moved, 0), KIT_DEVICE_GONE);
}

TEST(SimulatedBus, PeerPullingItselfOutMidTransferIsReportedGone) {
  SimulatedBus bus;
  EventLog events;
  auto peer = CameraLike();
  const BusDeviceId id = bus.Plug(peer);
  ASSERT_EQ(bus.Start(events), KIT_SUCCESS);
  ASSERT_EQ(bus.ClaimInterface(id, 3), KIT_SUCCESS);
  peer->UnplugDuringNextTransfer();
  std::uint8_t byte = 0;
  std::uint32_t moved = 0;
  // The peer runs its unplug handler inside this call and then still answers Ok, so the bus has to
  // notice the departure itself. It must also cope with being called back in the middle of a
  // transfer.
  EXPECT_EQ(bus.Bulk(id, 0x01, &byte, 1, &moved, 0), KIT_DEVICE_GONE);
  // Read without waiting: the departure is expected in the log by the time the transfer returns.
  EXPECT_EQ(events.Events().back(), "-" + std::to_string(id));
  bus.Stop();
}

TEST(SimulatedBus, UnplugHandlerOutlivingTheBusDoesNothing) {
  auto peer = CameraLike();
  {
    // The peer is shared, so it outlives the bus along with any unplug handler it still holds.
    SimulatedBus bus;
    bus.Plug(peer);
  }
  peer->PullOut();
  SUCCEED() << "no call reached the destroyed bus";
}

TEST(SimulatedBus, PlugUnplugAndTransfersFromManyThreads) {
  SimulatedBus bus;
  EventLog events;
  ASSERT_EQ(bus.Start(events), KIT_SUCCESS);
  auto steady = CameraLike();
  const BusDeviceId id = bus.Plug(steady);
  ASSERT_EQ(bus.ClaimInterface(id, 3), KIT_SUCCESS);
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    // Every round plugs a new device and removes it through the bus, while the other thread has
    // its devices remove themselves.
    for (int i = 0; i < 200; ++i) bus.Unplug(bus.Plug(CameraLike()));
    stop = true;
  });
  std::thread selfRemoval([&] {
    for (int i = 0; i < 50; ++i) {
      auto peer = CameraLike();
      const BusDeviceId other = bus.Plug(peer);
      peer->PullOut();
      // Checked straight after PullOut, so the removal must be complete when that call returns.
      EXPECT_FALSE(bus.IsPlugged(other));
    }
  });
  int transfers = 0;
  // Transfers to the steady device must keep succeeding for as long as the churn thread runs; stop
  // is atomic because that thread sets it.
  while (!stop) {
    std::uint8_t byte = 1;
    std::uint32_t moved = 0;
    ASSERT_EQ(bus.Bulk(id, 0x01, &byte, 1, &moved, 0), KIT_SUCCESS);
    ++transfers;
  }
  churn.join();
  selfRemoval.join();
  bus.Stop();
  // Each transfer wrote one byte, so the bytes kept must equal the transfers counted. Both threads
  // are joined first, so the totals no longer change.
  EXPECT_EQ(steady->Written().size(), static_cast<std::size_t>(transfers));
  // 1 steady arrival, "done", then 250 devices in and out.
  EXPECT_EQ(events.Events().size(), 2u + 2 * 250);
}

}  // namespace
}  // namespace corvane::kit::test
