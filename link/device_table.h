// SPDX-License-Identifier: Apache-2.0
#pragma once
// The process-wide table of attached cameras, its lookup, and the two locks
// of the camera link.
#include <cstdint>

#include "kit/wdu.h"
#include "platform/mutex.h"
#include "platform/result.h"

namespace corvane {

struct DeviceEntry {
  WDU_DEVICE_HANDLE deviceHandle;
  std::uint32_t deviceNumber;
  std::uint16_t linkTag;
};

// Records in arrival order, on the C heap. Every use holds deviceTableLock.
class DeviceTable {
 public:
  DeviceTable() = default;
  ~DeviceTable() { Empty(); }
  DeviceTable(const DeviceTable&) = delete;
  DeviceTable& operator=(const DeviceTable&) = delete;

  // Grows the storage to 1, then twice its size, when full. False, with the
  // table unchanged, when the storage cannot grow.
  bool Append(const DeviceEntry& entry);
  // Later records move down one place; the storage is kept.
  void Drop(std::int32_t index);
  // Frees the storage; count and capacity become 0.
  void Empty();

  std::int32_t count() const { return count_; }
  std::int32_t capacity() const { return capacity_; }
  const DeviceEntry& operator[](std::int32_t index) const { return storage_[index]; }

 private:
  DeviceEntry* storage_ = nullptr;
  std::int32_t count_ = 0;
  std::int32_t capacity_ = 0;
};

// Process-wide objects, created at load in this order and destroyed in the
// reverse order.
extern Mutex deviceTableLock;
extern DeviceTable deviceTable;
extern Mutex driverLock;

// Copies the handle and linkTag of the earliest record with that number.
// kFail for a missing output, an unrecorded number or a lock not obtained.
// May be called with deviceTableLock already held.
ResultCode FindDevice(std::uint32_t deviceNumber, WDU_DEVICE_HANDLE* deviceHandle,
                      std::uint16_t* linkTag);

}  // namespace corvane
