// SPDX-License-Identifier: Apache-2.0
#include "fleet/stoppable_bus.h"

#include "fleet/device_binding.h"
#include "fleet/stop_request.h"

namespace corvane::fleet {

// Puts two gates before a transfer and forwards to the wrapped bus only what passes both. Bulk and
// Control ask in the same order, the binding first: a transfer it does not admit never reaches
// RefuseTransfer, and so cannot fix the stage at which a stop took effect.
DWORD StoppableBus::Bulk(kit::BusDeviceId device, std::uint8_t endpoint, std::uint8_t* data,
                         std::uint32_t size, std::uint32_t* moved, std::uint32_t timeoutMs) {
  if (!DeviceBinding::Admits(device)) {
    *moved = 0;
    return KIT_DEVICE_GONE;
  }
  if (StopRequest::RefuseTransfer()) {
    *moved = 0;
    return KIT_FAILURE;
  }
  return BusLayer::Bulk(device, endpoint, data, size, moved, timeoutMs);
}

DWORD StoppableBus::Control(kit::BusDeviceId device, const kit::SetupPacket& setup,
                            std::uint8_t* data, std::uint32_t* moved, std::uint32_t timeoutMs) {
  if (!DeviceBinding::Admits(device)) {
    *moved = 0;
    return KIT_DEVICE_GONE;
  }
  // Refused before anything is sent, so the count moved is 0.
  if (StopRequest::RefuseTransfer()) {
    *moved = 0;
    return KIT_FAILURE;
  }
  return BusLayer::Control(device, setup, data, moved, timeoutMs);
}

}  // namespace corvane::fleet
