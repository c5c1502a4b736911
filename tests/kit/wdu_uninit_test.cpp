// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "tests/kit/kit_fixture.h"

namespace corvane::kit::test {
namespace {

using namespace std::chrono_literals;

// Lets a test hold a callback inside the kit until it says so.
class Gate {
 public:
  void Enter() {
    entered_.set_value();
    released_.get_future().wait();
  }
  void WaitEntered() { entered_.get_future().wait(); }
  void Release() { released_.set_value(); }

 private:
  std::promise<void> entered_;
  std::promise<void> released_;
};

using WduUninit = KitFixture;

TEST_F(WduUninit, WaitsForTheRunningCallbackAndDropsPendingEvents) {
  Gate gate;
  std::atomic<bool> callbackDone{false};
  log_.AnswerWith([&](const Report&) {
    gate.Enter();
    std::this_thread::sleep_for(10ms);  // makes an early return of Uninit visible
    callbackDone = true;
    return 1;
  });
  const BusDeviceId first = Plug(NewDevice(MakeDeviceInfo(kVendor, 1, {{3}})));
  ASSERT_EQ(Open(), KIT_SUCCESS);
  gate.WaitEntered();
  // Queued behind the blocked callback; never to be delivered.
  const BusDeviceId second = Plug(NewDevice(MakeDeviceInfo(kVendor, 2, {{3}})));
  bus_.Unplug(first);

  auto uninit = std::async(std::launch::async, [&] {
    Close();
    return callbackDone.load();
  });
  EXPECT_EQ(uninit.wait_for(100ms), std::future_status::timeout)
      << "Uninit returned while a callback was still running";
  gate.Release();
  EXPECT_TRUE(uninit.get()) << "the callback had not finished when Uninit returned";

  EXPECT_EQ(log_.Reports().size(), 1u);
  EXPECT_FALSE(bus_.IsClaimed(second, 3));
  // The bus was stopped: what happens now is not reported.
  Plug(NewDevice(MakeDeviceInfo(kVendor, 3, {{3}})));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(log_.Reports().size(), 1u);
}

TEST_F(WduUninit, CalledFromInsideACallbackReturnsAndEndsReporting) {
  std::promise<std::pair<DWORD, DWORD>> statuses;  // before and after Uninit
  log_.AnswerWith([&](const Report& r) {
    if (r.interfaceNumber != 0) return 1;  // must not come; counted below
    std::uint8_t byte = 0;
    DWORD moved = 0;
    const DWORD before = WDU_TransferBulk(r.handle, 0x01, 0, 0, &byte, 1, &moved, 1000);
    // The kit wrote the handle before it let any callback run.
    WDU_Uninit(driver_);
    const DWORD after = WDU_TransferBulk(r.handle, 0x01, 0, 0, &byte, 1, &moved, 1000);
    statuses.set_value({before, after});
    return 1;
  });
  const BusDeviceId device =
      Plug(NewDevice(MakeDeviceInfo(kVendor, kProduct, {{0, 0xFF, 0, 0, {0x01}}, {1}})));
  ASSERT_EQ(Open(), KIT_SUCCESS);
  auto result = statuses.get_future();
  ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(result.get(), std::make_pair(KIT_SUCCESS, KIT_DEVICE_GONE));
  driver_ = nullptr;

  log_.WaitFor(1);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(log_.Reports().size(), 1u) << "the second interface is not reported";
  EXPECT_FALSE(bus_.IsClaimed(device, 0)) << "the interface claimed by the transfer is released";
  // The bus is free for a new connection.
  log_.AnswerWith(nullptr);
  EXPECT_EQ(Open(), KIT_SUCCESS);
}

}  // namespace
}  // namespace corvane::kit::test
