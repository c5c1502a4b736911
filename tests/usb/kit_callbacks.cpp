// SPDX-License-Identifier: Apache-2.0
#include "tests/usb/kit_callbacks.h"

#include <chrono>

#include "tests/usb/loopback_peer.h"
#include "wire/usb_ids.h"

namespace corvane::usbtest {
namespace {

// Records the kit's arrivals and removals for a test to wait on, and decides which interface to
// take. Attach runs the loopback exchange on the camera interface before it adds the report, so a
// test that sees the report also sees the outcome. The kit's thread adds and the test's thread
// reads, both under the mutex.
DWORD Loopback(WDU_DEVICE_HANDLE device) {
  std::uint8_t out[3] = {0x5A, 0x00, 0xA5};
  std::uint8_t in[3] = {};
  DWORD moved = 0;
  if (DWORD status = WDU_TransferBulk(device, LoopbackPeer::kOut, 0, 0, out, 3, &moved, 5000)) {
    return status;
  }
  if (DWORD status = WDU_TransferBulk(device, LoopbackPeer::kIn, 1, 0, in, 3, &moved, 5000)) {
    return status;
  }
  return moved == 3 && in[0] == out[0] && in[2] == out[2] ? KIT_SUCCESS : KIT_FAILURE;
}

}  // namespace

WDU_EVENT_TABLE KitCallbacks::Table() {
  // The table carries a bare pointer to this object, so the object must outlive the connection
  // opened with it.
  return {&KitCallbacks::Attach, &KitCallbacks::Detach, nullptr, this};
}

BOOL KitCallbacks::Attach(WDU_DEVICE_HANDLE device, WDU_DEVICE* description, void* self) {
  const WDU_INTERFACE& interface = *description->pActiveInterface[0];
  KitReport report{true, device, interface.pActiveAltSetting->Descriptor.bInterfaceNumber,
                   description->Descriptor.idProduct};
  const bool take = report.interfaceNumber == wire::kCameraInterfaceNumber;
  if (take) report.exchange = Loopback(device);
  static_cast<KitCallbacks*>(self)->Add(report);
  return take ? 1 : 0;
}

void KitCallbacks::Detach(WDU_DEVICE_HANDLE device, void* self) {
  static_cast<KitCallbacks*>(self)->Add({false, device});
}

void KitCallbacks::Add(const KitReport& report) {
  std::lock_guard lock(mutex_);
  reports_.push_back(report);
  added_.notify_all();
}

bool KitCallbacks::WaitFor(std::size_t count, int timeoutMs) {
  std::unique_lock lock(mutex_);
  // Arrivals and removals count alike, including arrivals of declined interfaces.
  return added_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [&] { return reports_.size() >= count; });
}

std::vector<KitReport> KitCallbacks::Reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

std::vector<KitReport> KitCallbacks::Taken() const {
  std::vector<KitReport> taken;
  for (const KitReport& report : Reports()) {
    // A removal leaves interfaceNumber at its default, so the arrival flag is tested as well.
    if (report.arrival && report.interfaceNumber == wire::kCameraInterfaceNumber)
      taken.push_back(report);
  }
  return taken;
}

}  // namespace corvane::usbtest
