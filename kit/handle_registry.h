// SPDX-License-Identifier: Apache-2.0
#pragma once
// The kit-wide table behind WDU_DEVICE_HANDLE values. A handle is only a key:
// every use looks it up under the table's lock, so a handle whose interface
// left, was declined or whose connection closed (or a value the kit never
// issued) is answered with KIT_DEVICE_GONE instead of being followed. Values
// are never reused.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "kit/bus.h"
#include "kit/handle_table.h"
#include "kit/wdu.h"

namespace corvane::kit {

// Where a handle's transfers go, and the description of its interface.
struct HandleTarget {
  Bus* bus = nullptr;
  BusDeviceId device = 0;
  std::shared_ptr<const DeviceInfo> info;
  std::size_t interfaceIndex = 0;  // into info->interfaces

  std::uint8_t interfaceNumber() const { return info->interfaces[interfaceIndex].number; }
};

// Where one transfer on a handle goes.
struct TransferRoute {
  Bus* bus = nullptr;
  BusDeviceId device = 0;
};

class HandleRegistry {
 public:
  // Never destroyed: a connection still open when the process ends must not
  // find the table gone under its callback thread.
  static HandleRegistry& Instance();

  WDU_DEVICE_HANDLE Add(HandleTarget target);
  // Copies the target of a live handle; KIT_DEVICE_GONE otherwise.
  DWORD Find(WDU_DEVICE_HANDLE handle, HandleTarget* target) const;
  // Claims the handle's interface unless it is claimed already. Claiming
  // waits until first use so that interfaces nobody talks to stay untouched.
  DWORD Claim(WDU_DEVICE_HANDLE handle);
  // Ends the handle and releases its interface if it was claimed. False when
  // it had already ended.
  bool Retire(WDU_DEVICE_HANDLE handle);

  // For one transfer, in a single lookup (a flash makes hundreds of
  // thousands): KIT_DEVICE_GONE for a handle that is not live; otherwise
  // `judge(target)` decides on the request, and when it gives KIT_SUCCESS the
  // interface is claimed as Claim does and the route is written.
  template <typename Judge>
  DWORD Route(WDU_DEVICE_HANDLE handle, Judge&& judge, TransferRoute* route) {
    DWORD status = KIT_DEVICE_GONE;
    entries_.With(handle, [&](Entry& entry) {
      status = judge(std::as_const(entry.target));
      if (status == KIT_SUCCESS) status = ClaimOnce(entry);
      if (status == KIT_SUCCESS) *route = TransferRoute{entry.target.bus, entry.target.device};
    });
    return status;
  }

 private:
  struct Entry {
    HandleTarget target;
    bool claimed = false;
  };

  // Called under the table's lock.
  static DWORD ClaimOnce(Entry& entry);

  HandleTable<WDU_DEVICE_HANDLE, Entry> entries_;
};

}  // namespace corvane::kit
