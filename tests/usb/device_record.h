// SPDX-License-Identifier: Apache-2.0
#pragma once
// A device as the kernel shows it in sysfs: the "descriptors" attribute and
// the umockdev records of the device and of its interfaces.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/bus.h"

namespace corvane::usbtest {

// The device descriptor followed by the configuration descriptor with its
// interfaces, alternate settings and endpoints, as USB serialises them.
std::vector<std::uint8_t> DescriptorBytes(const kit::DeviceInfo& info);

struct DeviceAddress {
  int bus;
  int port;                     // on the bus's root hub
  int devnum;                   // never reused on a bus
  std::string SysName() const;  // "1-3"
  std::string DevNode() const;  // "/dev/bus/usb/001/004"
  std::string SysPath() const;  // "/sys/devices/usb1/1-3"
};

// The device's record first, then one per interface (the kernel's
// "1-3:1.N" children, which show the active alternate setting).
std::vector<std::string> DeviceRecords(const kit::DeviceInfo& info, const DeviceAddress& address);
std::string InterfaceSysPath(const kit::DeviceInfo& info, const DeviceAddress& address,
                             std::uint8_t interfaceNumber);

}  // namespace corvane::usbtest
