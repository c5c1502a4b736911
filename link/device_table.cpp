// SPDX-License-Identifier: Apache-2.0
#include "link/device_table.h"

#include <cstring>

#include "platform/memory/heap.h"

namespace corvane {

// Keeps the camera records packed at the front of one heap array, so a lookup is a scan in arrival
// order. FindDevice takes the lock itself; the table's methods rely on their caller holding it.
bool DeviceTable::Append(const DeviceEntry& entry) {
  if (count_ == capacity_) {
    const std::int32_t grown = capacity_ == 0 ? 1 : capacity_ * 2;
    // Held in a local first, so a failed growth does not lose the old storage.
    void* storage =
        heap::Reallocate(storage_, sizeof(DeviceEntry) * static_cast<std::size_t>(grown));
    if (storage == nullptr) return false;
    storage_ = static_cast<DeviceEntry*>(storage);
    capacity_ = grown;
  }
  storage_[count_++] = entry;
  return true;
}

void DeviceTable::Drop(std::int32_t index) {
  if (index < 0 || index >= count_) return;
  // Dropping index 1 of 4 moves two records; the ranges overlap, hence memmove. The last record
  // needs no move.
  if (index < count_ - 1)
    std::memmove(storage_ + index, storage_ + index + 1,
                 sizeof(DeviceEntry) * static_cast<std::size_t>(count_ - 1 - index));
  --count_;
}

void DeviceTable::Empty() {
  heap::Free(storage_);
  storage_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}

ResultCode FindDevice(std::uint32_t deviceNumber, WDU_DEVICE_HANDLE* deviceHandle,
                      std::uint16_t* linkTag) {
  if (deviceHandle == nullptr || linkTag == nullptr) return kFail;
  MutexHold hold(deviceTableLock);
  if (!hold.obtained()) return kFail;
  for (std::int32_t i = 0; i < deviceTable.count(); ++i) {
    if (deviceTable[i].deviceNumber == deviceNumber) {
      *deviceHandle = deviceTable[i].deviceHandle;
      *linkTag = deviceTable[i].linkTag;
      return kOk;
    }
  }
  return kFail;
}

}  // namespace corvane
