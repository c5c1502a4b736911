// SPDX-License-Identifier: Apache-2.0
#include "link/device_table.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/memory/heap.h"
#include "platform/testing/heap_failures.h"

namespace corvane {
namespace {

// Turns a plain number into a handle. The tests here only compare such values, so no device needs
// to stand behind them.
WDU_DEVICE_HANDLE Handle(std::uintptr_t value) {
  return reinterpret_cast<WDU_DEVICE_HANDLE>(value);
}

class DeviceTableTest : public ::testing::Test {
 protected:
  // One table serves all the tests, so each leaves it empty. The capacity goes back to 0 with it,
  // which the growth test needs in order to see 1 after its first append.
  void TearDown() override { deviceTable.Empty(); }
  static std::vector<std::uint32_t> Numbers() {
    std::vector<std::uint32_t> numbers;
    for (std::int32_t i = 0; i < deviceTable.count(); ++i)
      numbers.push_back(deviceTable[i].deviceNumber);
    return numbers;
  }
};

TEST_F(DeviceTableTest, GrowsByDoublingAndOnlyEmptyingShrinks) {
  std::vector<std::int32_t> capacities;
  for (std::uint32_t n = 1; n <= 5; ++n) {
    ASSERT_TRUE(deviceTable.Append({Handle(n), n, 0}));
    capacities.push_back(deviceTable.capacity());
  }
  // The third record finds two places taken and doubles them to 4, the fourth still fits, and the
  // fifth doubles 4 to 8.
  EXPECT_EQ(capacities, (std::vector<std::int32_t>{1, 2, 4, 4, 8}));

  deviceTable.Drop(0);
  deviceTable.Drop(0);
  // Three records now stand in room for eight, since dropping gives no storage back.
  EXPECT_EQ(deviceTable.capacity(), 8);

  deviceTable.Empty();
  EXPECT_EQ(deviceTable.count(), 0);
  EXPECT_EQ(deviceTable.capacity(), 0);
  ASSERT_TRUE(deviceTable.Append({Handle(9), 9, 0}));
  EXPECT_EQ(deviceTable.capacity(), 1);
}

TEST_F(DeviceTableTest, DropKeepsArrivalOrder) {
  for (std::uint32_t n : {10u, 20u, 30u, 40u}) ASSERT_TRUE(deviceTable.Append({Handle(n), n, 0}));
  deviceTable.Drop(3);  // the last: nothing moves
  EXPECT_EQ(Numbers(), (std::vector<std::uint32_t>{10, 20, 30}));
  // The later records move down one place, so 20 takes index 0 and the order stays.
  deviceTable.Drop(0);
  EXPECT_EQ(Numbers(), (std::vector<std::uint32_t>{20, 30}));
}

TEST_F(DeviceTableTest, FailedGrowthLeavesTableUnchanged) {
  ASSERT_TRUE(deviceTable.Append({Handle(1), 1, 11}));
  // Count and capacity are now both 2. The third append therefore has to allocate, and so meets
  // the failure set up below.
  ASSERT_TRUE(deviceTable.Append({Handle(2), 2, 22}));
  {
    heap::ScopedAllocationFailure failNext(0);
    EXPECT_FALSE(deviceTable.Append({Handle(3), 3, 33}));
  }
  EXPECT_EQ(deviceTable.count(), 2);
  EXPECT_EQ(deviceTable.capacity(), 2);
  EXPECT_EQ(Numbers(), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(deviceTable[1].linkTag, 22);
}

TEST_F(DeviceTableTest, FindDeviceYieldsTheEarliestMatch) {
  // Both records carry number 7 but differ in handle and tag, so the outputs show which one was
  // found.
  ASSERT_TRUE(deviceTable.Append({Handle(1), 7, 100}));
  ASSERT_TRUE(deviceTable.Append({Handle(2), 7, 200}));
  WDU_DEVICE_HANDLE handle = nullptr;
  std::uint16_t linkTag = 0;
  ASSERT_EQ(FindDevice(7, &handle, &linkTag), kOk);
  EXPECT_EQ(handle, Handle(1));
  EXPECT_EQ(linkTag, 100);
}

TEST_F(DeviceTableTest, FindDeviceFailuresLeaveOutputsAlone) {
  // No record holds these values, so a lookup that wrote an output before failing would show.
  WDU_DEVICE_HANDLE handle = Handle(0xAA);
  std::uint16_t linkTag = 0xBB;
  EXPECT_EQ(FindDevice(7, &handle, &linkTag), kFail);  // empty table
  ASSERT_TRUE(deviceTable.Append({Handle(1), 7, 100}));
  EXPECT_EQ(FindDevice(8, &handle, &linkTag), kFail);
  EXPECT_EQ(handle, Handle(0xAA));
  EXPECT_EQ(linkTag, 0xBB);
}

TEST_F(DeviceTableTest, FindDeviceWithMissingOutputDoesNotWaitForTheLock) {
  ASSERT_TRUE(deviceTable.Append({Handle(1), 7, 100}));
  WDU_DEVICE_HANDLE handle = nullptr;
  std::uint16_t linkTag = 0;
  // Another thread holds the lock the whole time: a call that waited would hang.
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    ASSERT_TRUE(deviceTableLock.Lock());
    held = true;
    while (!release) std::this_thread::yield();
    deviceTableLock.Unlock();
  });
  while (!held) std::this_thread::yield();
  // The lock is released only after both calls have returned, so the missing output must be
  // noticed before locking.
  EXPECT_EQ(FindDevice(7, nullptr, &linkTag), kFail);
  EXPECT_EQ(FindDevice(7, &handle, nullptr), kFail);
  release = true;
  holder.join();
}

TEST_F(DeviceTableTest, FindDeviceFromTheLockHolder) {
  ASSERT_TRUE(deviceTable.Append({Handle(1), 7, 100}));
  // The lookup takes this same lock, so its success shows that the holding thread may take it
  // again.
  MutexHold hold(deviceTableLock);
  ASSERT_TRUE(hold.obtained());
  WDU_DEVICE_HANDLE handle = nullptr;
  std::uint16_t linkTag = 0;
  EXPECT_EQ(FindDevice(7, &handle, &linkTag), kOk);
}

TEST_F(DeviceTableTest, AbandonedLockFailsTheLookupOnce) {
  ASSERT_TRUE(deviceTable.Append({Handle(1), 7, 100}));
  // The join makes sure the thread has ended, and the lock is abandoned, before the first lookup.
  std::thread([] { ASSERT_TRUE(deviceTableLock.Lock()); }).join();  // ends holding it
  WDU_DEVICE_HANDLE handle = nullptr;
  std::uint16_t linkTag = 0;
  EXPECT_EQ(FindDevice(7, &handle, &linkTag), kFail);
  // The failed lookup leaves the lock usable and the record in place.
  EXPECT_EQ(FindDevice(7, &handle, &linkTag), kOk);
}

}  // namespace
}  // namespace corvane
