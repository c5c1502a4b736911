// SPDX-License-Identifier: Apache-2.0
#pragma once
// An emulated USB bus for the libusb tests: a umockdev testbed on which
// DevicePeers are plugged in and pulled out at run time. Each plugged peer
// gets a sysfs record (with its descriptors), a /dev/bus/usb node answered
// by a UsbdevfsDevice, and "add" / "remove" uevents that libusb's udev
// monitor sees as hotplug events.
//
// The program must run under umockdev-wrapper (the preload library has to
// be there from program start); InMockEnvironment tells whether it does.
#include <umockdev.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/simulated/device_peer.h"
#include "tests/usb/device_record.h"
#include "tests/usb/usbdevfs_device.h"

namespace corvane::usbtest {

class UsbTestbed {
 public:
  using DeviceNumber = int;  // the device's number on bus 1, never reused

  UsbTestbed();
  ~UsbTestbed();
  UsbTestbed(const UsbTestbed&) = delete;
  UsbTestbed& operator=(const UsbTestbed&) = delete;

  bool InMockEnvironment() const { return inMockEnvironment_; }

  // The peer's unplug handler pulls the device out as Unplug does.
  DeviceNumber Plug(std::shared_ptr<kit::DevicePeer> peer);
  // Disconnects the device, sends its "remove" uevent, then removes it.
  void Unplug(DeviceNumber device);
  UsbdevfsDevice& Device(DeviceNumber device);
  // The file behind the device's /dev node, in the testbed's directory.
  std::string NodeFile(DeviceNumber device) const;

 private:
  struct Plugged {
    DeviceAddress address;
    std::shared_ptr<kit::DevicePeer> peer;
    std::unique_ptr<UsbdevfsDevice> emulation;
    std::vector<std::string> sysPaths;  // the interfaces' first, the device's last
    std::atomic<bool> pulled{false};
  };

  Plugged& Find(DeviceNumber device) const;
  void Remove(Plugged& plugged);

  UMockdevTestbed* const testbed_;
  const bool inMockEnvironment_;
  std::string rootDir_;

  // Calls into the testbed come one at a time. A peer that pulls itself out
  // does so from umockdev's thread, which must not wait for this lock (the
  // testbed may be waiting for that thread): its removal runs on a thread of
  // its own.
  std::mutex testbedMutex_;
  mutable std::mutex devicesMutex_;
  std::vector<std::unique_ptr<Plugged>> devices_;
  std::vector<std::thread> removals_;
};

}  // namespace corvane::usbtest
