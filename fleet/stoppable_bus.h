// SPDX-License-Identifier: Apache-2.0
#pragma once
// The bus under a flash that may be stopped: every transfer is passed on
// until a stop is asked for (StopRequest), and refused from then on, before
// it starts. A transfer a DeviceBinding does not admit is refused as to a
// device gone. Enumeration and the interface claims are passed on unchanged.
#include <memory>

#include "kit/bus_layer.h"

namespace corvane::fleet {

class StoppableBus : public kit::BusLayer {
 public:
  explicit StoppableBus(std::unique_ptr<kit::Bus> inner) : BusLayer(std::move(inner)) {}

  DWORD Bulk(kit::BusDeviceId device, std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size,
             std::uint32_t* moved, std::uint32_t timeoutMs) override;
  DWORD Control(kit::BusDeviceId device, const kit::SetupPacket& setup, std::uint8_t* data,
                std::uint32_t* moved, std::uint32_t timeoutMs) override;
};

}  // namespace corvane::fleet
