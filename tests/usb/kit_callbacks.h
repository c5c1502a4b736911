// SPDX-License-Identifier: Apache-2.0
#pragma once
// The kit's arrival and removal callbacks for tests over the libusb bus.
// Only the camera interface (3) is taken, and each arrival that takes it
// first runs a loopback exchange on its pipes, from inside the callback, as
// the camera link's identity requests do.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "kit/wdu.h"

namespace corvane::usbtest {

struct KitReport {
  bool arrival;
  WDU_DEVICE_HANDLE handle;
  std::uint8_t interfaceNumber = 0;  // arrivals
  std::uint16_t productId = 0;       // arrivals
  DWORD exchange = KIT_SUCCESS;      // arrivals taken: the loopback's outcome
};

class KitCallbacks {
 public:
  WDU_EVENT_TABLE Table();
  // Waits, in real time, for `count` reports in all.
  bool WaitFor(std::size_t count, int timeoutMs = 10000);
  std::vector<KitReport> Reports() const;
  std::vector<KitReport> Taken() const;

 private:
  static BOOL Attach(WDU_DEVICE_HANDLE device, WDU_DEVICE* description, void* self);
  static void Detach(WDU_DEVICE_HANDLE device, void* self);
  void Add(const KitReport& report);

  mutable std::mutex mutex_;
  std::condition_variable added_;
  std::vector<KitReport> reports_;
};

}  // namespace corvane::usbtest
