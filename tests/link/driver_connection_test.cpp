// SPDX-License-Identifier: Apache-2.0
// The driver connection and the registry: arrivals, removals, their
// notifications, and how they meet the exchanges of the user-interface thread.
#include "link/driver_connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "link/commands.h"
#include "link/identity_requests.h"
#include "platform/memory/heap.h"
#include "platform/testing/heap_failures.h"
#include "tests/link/link_fixture.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

class RegistryTest : public LinkFixture {
 protected:
  static constexpr std::uint32_t kMarker = 424242;

  // The kit reports one event at a time, in order: once a camera plugged
  // now is announced, everything before it was handled, and that
  // announcement must be the next message.
  void ExpectNoMessageBeforeTheMarker() { Attach(Camera(kMarker, 99)); }
};

TEST_F(RegistryTest, CameraAttachedBeforeOpeningIsAnnounced) {
  auto camera = std::make_shared<sim::VirtualCamera>(Camera(1000, 5));
  bus_.Plug(camera);
  Open();
  ExpectMessage(notify::WM_DEVICE_ARRIVED, 1000);
  WDU_DEVICE_HANDLE handle = nullptr;
  std::uint16_t linkTag = 0;
  ASSERT_EQ(FindDevice(1000, &handle, &linkTag), kOk);
  EXPECT_EQ(linkTag, 5);
}

TEST_F(RegistryTest, OnlyTheCameraInterfaceIsTakenAndAsked) {
  Open();
  auto camera = Attach(Camera(7, 2));
  ExpectNoMessageBeforeTheMarker();
  const auto counters = camera->Counters();
  EXPECT_EQ(counters.identityRequests.at(0x40), 1);
  EXPECT_EQ(counters.identityRequests.at(0x42), 1);
  EXPECT_EQ(deviceTable.count(), 2);  // with the marker
  EXPECT_TRUE(bus_.IsClaimed(plugged_[0], 3));
  for (std::uint8_t other : {0, 1, 2}) EXPECT_FALSE(bus_.IsClaimed(plugged_[0], other));
}

TEST_F(RegistryTest, SeveralCamerasComeAndGo) {
  Open();
  Attach(Camera(20, 1));
  Attach(Camera(1000, 2));
  Attach(Camera(3, 3));
  EXPECT_EQ(deviceTable.count(), 3);

  bus_.Unplug(plugged_[1]);
  ExpectMessage(notify::WM_DEVICE_REMOVED, 1000);
  WDU_DEVICE_HANDLE handle = nullptr;
  std::uint16_t linkTag = 0;
  // The record is gone by the time anyone can look.
  EXPECT_EQ(FindDevice(1000, &handle, &linkTag), kFail);
  EXPECT_EQ(FindDevice(3, &handle, &linkTag), kOk);
  EXPECT_EQ(linkTag, 3);
  EXPECT_EQ(deviceTable[0].deviceNumber, 20u);
  EXPECT_EQ(deviceTable[1].deviceNumber, 3u);
}

TEST_F(RegistryTest, FailedIdentityRequestDeclinesTheCamera) {
  Open();
  auto settings = Camera(7, 2);
  auto camera = std::make_shared<sim::VirtualCamera>(settings);
  camera->SetIdentityStatus(0x42, 9, 2);
  plugged_.push_back(bus_.Plug(camera));
  ExpectNoMessageBeforeTheMarker();
  EXPECT_FALSE(Recorded(7));
  EXPECT_EQ(deviceTable.count(), 1);  // the marker
  EXPECT_FALSE(bus_.IsClaimed(plugged_[0], 3));
  EXPECT_EQ(camera->Counters().resets, 2);
}

// A camera whose first reply read times out just as the connection starts
// closing: that attempt still ends with its reset, and nothing more is asked.
class StopsAskingAtTheReply : public kit::DevicePeer {
 public:
  explicit StopsAskingAtTheReply(std::shared_ptr<sim::VirtualCamera> camera)
      : camera_(std::move(camera)) {}
  kit::DeviceInfo Descriptors() const override { return camera_->Descriptors(); }
  kit::PeerAnswer BulkOut(std::uint8_t endpoint, const std::uint8_t* data,
                          std::uint32_t size) override {
    return camera_->BulkOut(endpoint, data, size);
  }
  kit::PeerAnswer BulkIn(std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size) override {
    StopIdentityRequests();
    camera_->FailTransfer({sim::TransferFault::Kind::Timeout});
    return camera_->BulkIn(endpoint, data, size);
  }
  kit::PeerAnswer Control(const kit::SetupPacket& setup, std::uint8_t* data) override {
    const kit::PeerAnswer answer = camera_->Control(setup, data);
    reset_.set_value();
    return answer;
  }
  void SetUnplugHandler(std::function<void()> unplug) override {
    camera_->SetUnplugHandler(std::move(unplug));
  }

 private:
  std::shared_ptr<sim::VirtualCamera> camera_;

 public:
  std::promise<void> reset_;
};

TEST_F(RegistryTest, AnExchangeStoppedMidwayEndsWithItsResetAndAsksNoMore) {
  Open();
  auto camera = std::make_shared<sim::VirtualCamera>(Camera(7, 2));
  auto peer = std::make_shared<StopsAskingAtTheReply>(camera);
  std::future<void> reset = peer->reset_.get_future();
  plugged_.push_back(bus_.Plug(peer));
  ASSERT_EQ(reset.wait_for(10s), std::future_status::ready);
  // Closing waits for the rest of the exchange.
  ASSERT_EQ(CloseDriverConnection(), kOk);
  EXPECT_FALSE(messages_.TryTake().has_value());
  const sim::CameraCounters counters = camera->Counters();
  // The attempt was cut at the request's own answer.
  EXPECT_TRUE(counters.identityRequests.empty());
  EXPECT_EQ(counters.resets, 1);
  EXPECT_EQ(trace_.Records().back().kind, kit::TraceRecord::Kind::Control);
}

TEST_F(RegistryTest, TableThatCannotGrowDeclinesTheCamera) {
  Open();
  Attach(Camera(1, 1));
  Attach(Camera(2, 2));  // capacity 2 now: the third needs the storage to grow
  auto camera = std::make_shared<sim::VirtualCamera>(Camera(3, 3));
  {
    heap::ScopedAllocationFailure growth(0, 100);
    plugged_.push_back(bus_.Plug(camera));
    // A marker that needs no storage: the next message is the removal.
    bus_.Unplug(plugged_[0]);
    ExpectMessage(notify::WM_DEVICE_REMOVED, 1);
  }
  // The removal is announced before its record goes; the lookup waits for it.
  EXPECT_FALSE(Recorded(1));
  ASSERT_EQ(deviceTable.count(), 1);
  EXPECT_EQ(deviceTable[0].deviceNumber, 2u);
  EXPECT_FALSE(bus_.IsClaimed(plugged_[2], 3));
}

TEST_F(RegistryTest, RemovalOfAnUnknownHandleChangesNothing) {
  Open();
  Attach(Camera(7, 2));
  OnDeviceDetach(reinterpret_cast<WDU_DEVICE_HANDLE>(0x1234), nullptr);
  ExpectNoMessageBeforeTheMarker();
  EXPECT_TRUE(Recorded(7));
  EXPECT_EQ(deviceTable.count(), 2);  // with the marker
}

// A camera that arrives or leaves while a command exchange holds the table
// lock waits until the exchange is over: the wire shows no interleaving.
TEST_F(RegistryTest, ArrivalAndRemovalWaitForARunningExchange) {
  Open();
  Attach(Camera(7, 2));
  ClearLogs();
  {
    MutexHold exchange(deviceTableLock);
    ASSERT_TRUE(exchange.obtained());
    plugged_.push_back(bus_.Plug(std::make_shared<sim::VirtualCamera>(Camera(8, 3))));
    bus_.Unplug(plugged_[0]);
    std::this_thread::sleep_for(50ms);  // give the kit's thread a chance to run ahead
    EXPECT_EQ(deviceTable.count(), 1);
    // The leaving camera's record stays while the exchange runs; talking to
    // it fails cleanly, and arrives at the bus only.
    ProgramStatus status{};
    EXPECT_EQ(QueryProgramStatus(7, &status), kFail);
    EXPECT_FALSE(messages_.TryTake().has_value());
  }
  // Posting order follows the kit's order: the arrival happened first.
  ExpectMessage(notify::WM_DEVICE_ARRIVED, 8);
  ExpectMessage(notify::WM_DEVICE_REMOVED, 7);

  // Every transfer to the new camera came after the exchange's last reset.
  const auto records = trace_.Records();
  std::size_t lastReset = 0, firstIdentity = records.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].kind == kit::TraceRecord::Kind::Control) lastReset = i;
    if (records[i].kind == kit::TraceRecord::Kind::Bulk && records[i].bytes == Bytes{0x40} &&
        firstIdentity == records.size())
      firstIdentity = i;
  }
  EXPECT_LT(lastReset, firstIdentity);
}

TEST_F(RegistryTest, CloseWithoutConnection) {
  ASSERT_TRUE(deviceTable.Append({reinterpret_cast<WDU_DEVICE_HANDLE>(1), 9, 9}));
  EXPECT_EQ(CloseDriverConnection(), kFail);
  EXPECT_EQ(deviceTable.count(), 1);  // untouched
  deviceTable.Empty();

  Open();
  Attach(Camera(7, 2));
  EXPECT_EQ(CloseDriverConnection(), kOk);
  EXPECT_EQ(CloseDriverConnection(), kFail);
  WDU_DEVICE_HANDLE handle = nullptr;
  std::uint16_t linkTag = 0;
  EXPECT_EQ(FindDevice(7, &handle, &linkTag), kFail);
  EXPECT_EQ(driverHandle, nullptr);
  EXPECT_EQ(notifyWindow.load(), 0u);
}

TEST_F(RegistryTest, OpeningWithoutABusRecordsNoWindow) {
  kit::UseBus(nullptr);
  EXPECT_EQ(OpenDriverConnection(window_.handle()), kFail);
  EXPECT_EQ(notifyWindow.load(), 0u);
  EXPECT_EQ(driverHandle, nullptr);
}

TEST_F(RegistryTest, ReopeningEmptiesTheTable) {
  Open();
  Attach(Camera(7, 2));
  ASSERT_EQ(CloseDriverConnection(), kOk);
  Open();  // the camera is still attached and is reported afresh
  ExpectMessage(notify::WM_DEVICE_ARRIVED, 7);
  EXPECT_EQ(deviceTable.count(), 1);
}

// Leaving the process with the connection open stops the kit before the
// table and its locks go: no callback can reach them during tear-down.
TEST(RegistryExitTest, OpenConnectionIsStoppedAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static kit::SimulatedBus bus;
        kit::UseBus(&bus);
        // Runs after the registry's own exit handler, registered later.
        std::atexit([] { std::_Exit(driverHandle == nullptr ? 0 : 3); });
        static notify::MessageQueue queue;
        static notify::ScopedWindow window(queue);
        bus.Plug(std::make_shared<sim::VirtualCamera>(Camera(7, 2)));
        if (Failed(OpenDriverConnection(window.handle()))) std::_Exit(4);
        if (!queue.Take(5000)) std::_Exit(5);
        std::exit(1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace corvane
