// SPDX-License-Identifier: Apache-2.0
#pragma once
// A bus without hardware: it carries DevicePeer objects that tests (or the
// command line's demo mode) plug in and pull out at any time, from any thread.
// Every call is thread-safe; events are reported on the thread that caused
// them (Plug, Unplug, a peer pulling itself out, Start) and under one lock,
// so they come one at a time and in order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/bus.h"
#include "kit/simulated/device_peer.h"

namespace corvane::kit {

class SimulatedBus : public Bus {
 public:
  SimulatedBus();
  ~SimulatedBus() override;
  SimulatedBus(const SimulatedBus&) = delete;
  SimulatedBus& operator=(const SimulatedBus&) = delete;

  // Attaches the peer (reported as Arrived while started) and gives it an
  // unplug handler. The peer's descriptors are read once, here. The device
  // sits at `portPath`; without one, at port N of bus 1 ("1-N") for the Nth
  // device plugged into this bus.
  BusDeviceId Plug(std::shared_ptr<DevicePeer> peer, std::string portPath = {});
  // Detaches the device (reported as Left while started); its interfaces are
  // no longer claimed. Does nothing for a device that is not plugged.
  void Unplug(BusDeviceId device);
  bool IsPlugged(BusDeviceId device) const;
  bool IsClaimed(BusDeviceId device, std::uint8_t interfaceNumber) const;
  // Makes every later claim on the device fail with `status` (KIT_SUCCESS
  // lets claims succeed again).
  void FailClaims(BusDeviceId device, DWORD status);
  // A matching device that could not be opened, as a real bus would list it.
  void AddAccessProblem(AccessProblem problem);

  // A second Start before Stop is refused with KIT_BUSY.
  DWORD Start(BusEvents& events) override;
  void Stop() override;
  // Claiming an interface twice is refused with KIT_BUSY.
  DWORD ClaimInterface(BusDeviceId device, std::uint8_t interfaceNumber) override;
  void ReleaseInterface(BusDeviceId device, std::uint8_t interfaceNumber) override;
  // A transfer on an endpoint the device's active settings lack gives
  // KIT_INVALID_ARGUMENT; on an interface nobody claimed, KIT_FAILURE; on a
  // device that is not plugged, or that was pulled out during the transfer,
  // KIT_DEVICE_GONE.
  DWORD Bulk(BusDeviceId device, std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size,
             std::uint32_t* moved, std::uint32_t timeoutMs) override;
  DWORD Control(BusDeviceId device, const SetupPacket& setup, std::uint8_t* data,
                std::uint32_t* moved, std::uint32_t timeoutMs) override;
  std::vector<AccessProblem> AccessProblems() override;

 private:
  class Core;
  // Shared with the peers' unplug handlers, which may outlive the bus.
  std::shared_ptr<Core> core_;
};

}  // namespace corvane::kit
