// SPDX-License-Identifier: Apache-2.0
#pragma once
// The seam under the kit: a bus enumerates devices with their descriptors,
// reports arrivals and removals, and carries bulk and control transfers.
// The simulated bus and the libusb bus implement it.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/wdu.h"

namespace corvane::kit {

using BusDeviceId = std::uint64_t;  // never reused by a bus

struct AltSettingInfo {
  WDU_INTERFACE_DESCRIPTOR descriptor;
  std::vector<WDU_ENDPOINT_DESCRIPTOR> endpoints;
};

struct InterfaceInfo {
  std::uint8_t number = 0;
  std::vector<AltSettingInfo> altSettings;
  std::size_t activeAltSetting = 0;  // index into altSettings
};

// The device descriptor and its active configuration, and where it sits.
struct DeviceInfo {
  WDU_DEVICE_DESCRIPTOR device{};
  WDU_CONFIGURATION_DESCRIPTOR configuration{};
  std::vector<InterfaceInfo> interfaces;
  // The bus number and the chain of hub ports, as sysfs and lsusb -t name
  // them ("1-4.2"); empty when the bus cannot tell.
  std::string portPath;
};

struct SetupPacket {
  std::uint8_t bmRequestType;
  std::uint8_t bRequest;
  std::uint16_t wValue;
  std::uint16_t wIndex;
  std::uint16_t wLength;
};

// The devices a bus looks for: one vendor, any of the listed products.
struct DeviceIds {
  std::uint16_t vendorId = 0;
  std::vector<std::uint16_t> productIds;

  bool Match(std::uint16_t vendor, std::uint16_t product) const {
    if (vendor != vendorId) return false;
    for (const std::uint16_t listed : productIds)
      if (listed == product) return true;
    return false;
  }
};

// A matching device that the bus saw but could not open.
struct AccessProblem {
  std::uint16_t vendorId;
  std::uint16_t productId;
  std::string location;  // where the device sits, for the user (e.g. "bus 1 device 4")
  DWORD status;          // KIT_NO_PERMISSION, KIT_BUSY, ...
};

class BusEvents {
 public:
  virtual ~BusEvents() = default;
  virtual void Arrived(BusDeviceId device, const DeviceInfo& info) = 0;
  virtual void Left(BusDeviceId device) = 0;
  // Every device present at Start has been reported as Arrived.
  virtual void EnumerationComplete() = 0;
};

class Bus {
 public:
  virtual ~Bus() = default;
  // Begins reporting: first every device present now, then EnumerationComplete,
  // then changes as they happen. Calls may come on any thread, one at a time
  // and in the order things happened; they must not block for long.
  virtual DWORD Start(BusEvents& events) = 0;
  // Once it returns, no event call runs or starts.
  virtual void Stop() = 0;

  virtual DWORD ClaimInterface(BusDeviceId device, std::uint8_t interfaceNumber) = 0;
  virtual void ReleaseInterface(BusDeviceId device, std::uint8_t interfaceNumber) = 0;

  // `moved` receives the count of bytes moved, also on failure.
  virtual DWORD Bulk(BusDeviceId device, std::uint8_t endpoint, std::uint8_t* data,
                     std::uint32_t size, std::uint32_t* moved, std::uint32_t timeoutMs) = 0;
  virtual DWORD Control(BusDeviceId device, const SetupPacket& setup, std::uint8_t* data,
                        std::uint32_t* moved, std::uint32_t timeoutMs) = 0;

  // Matching devices seen but not opened since Start; empty when none.
  virtual std::vector<AccessProblem> AccessProblems() { return {}; }
};

}  // namespace corvane::kit
