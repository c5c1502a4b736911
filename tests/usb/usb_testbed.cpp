// SPDX-License-Identifier: Apache-2.0
#include "tests/usb/usb_testbed.h"

#include <stdexcept>

namespace corvane::usbtest {
namespace {

std::string TakeString(gchar* text) {
  std::string copy = text != nullptr ? text : "";
  g_free(text);
  return copy;
}

void Check(gboolean done, GError* error, const std::string& what) {
  if (done) return;
  const std::string message = what + ": " + (error != nullptr ? error->message : "failed");
  g_clear_error(&error);
  throw std::runtime_error(message);
}

}  // namespace

UsbTestbed::UsbTestbed()
    : testbed_(umockdev_testbed_new()),
      // Answers truly only once a testbed exists.
      inMockEnvironment_(umockdev_in_mock_environment()),
      rootDir_(TakeString(umockdev_testbed_get_root_dir(testbed_))) {}

UsbTestbed::~UsbTestbed() {
  std::vector<std::thread> removals;
  {
    std::lock_guard lock(devicesMutex_);
    removals.swap(removals_);
  }
  for (std::thread& removal : removals) removal.join();
  for (const std::unique_ptr<Plugged>& plugged : devices_) {
    plugged->peer->SetUnplugHandler({});
    umockdev_testbed_detach_ioctl(testbed_, plugged->address.DevNode().c_str(), nullptr);
  }
  // umockdev's thread may still report a client that went away; it ends
  // with the testbed, and only then do the emulations go.
  g_object_unref(testbed_);
  devices_.clear();
}

UsbTestbed::DeviceNumber UsbTestbed::Plug(std::shared_ptr<kit::DevicePeer> peer) {
  const kit::DeviceInfo info = peer->Descriptors();
  auto plugged = std::make_unique<Plugged>();
  {
    std::lock_guard lock(devicesMutex_);
    const int port = static_cast<int>(devices_.size()) + 1;
    plugged->address = {1, port, port + 1};  // device 1 is the root hub
  }
  plugged->peer = peer;
  plugged->emulation = std::make_unique<UsbdevfsDevice>(peer, info);
  for (const kit::InterfaceInfo& interface : info.interfaces) {
    plugged->sysPaths.push_back(InterfaceSysPath(info, plugged->address, interface.number));
  }
  plugged->sysPaths.push_back(plugged->address.SysPath());

  Plugged* device = plugged.get();
  peer->SetUnplugHandler([this, device] {
    // Called within a transfer, on umockdev's thread.
    if (device->pulled.exchange(true)) return;
    device->emulation->Disconnect();
    std::lock_guard lock(devicesMutex_);
    removals_.emplace_back([this, device] { Remove(*device); });
  });

  {
    std::lock_guard lock(testbedMutex_);
    GError* error = nullptr;
    // The node answers before anyone can learn of it.
    Check(umockdev_testbed_attach_ioctl(testbed_, device->address.DevNode().c_str(),
                                        device->emulation->handler(), &error),
          error, "attach ioctl handler");
    for (const std::string& record : DeviceRecords(info, device->address)) {
      Check(umockdev_testbed_add_from_string(testbed_, record.c_str(), &error), error,
            "add device record");
    }
    // Announced only now that its descriptors and node exist.
    umockdev_testbed_uevent(testbed_, device->address.SysPath().c_str(), "add");
  }
  std::lock_guard lock(devicesMutex_);
  devices_.push_back(std::move(plugged));
  return device->address.devnum;
}

void UsbTestbed::Unplug(DeviceNumber device) {
  Plugged& plugged = Find(device);
  if (plugged.pulled.exchange(true)) return;
  plugged.emulation->Disconnect();
  Remove(plugged);
}

void UsbTestbed::Remove(Plugged& plugged) {
  std::lock_guard lock(testbedMutex_);
  // The uevent names the device node, which libusb needs to find the
  // device; so it goes out before the record is gone.
  umockdev_testbed_uevent(testbed_, plugged.address.SysPath().c_str(), "remove");
  for (const std::string& path : plugged.sysPaths) {
    umockdev_testbed_remove_device(testbed_, path.c_str());
  }
}

UsbdevfsDevice& UsbTestbed::Device(DeviceNumber device) {
  return *Find(device).emulation;
}

std::string UsbTestbed::NodeFile(DeviceNumber device) const {
  return rootDir_ + Find(device).address.DevNode();
}

UsbTestbed::Plugged& UsbTestbed::Find(DeviceNumber device) const {
  std::lock_guard lock(devicesMutex_);
  for (const std::unique_ptr<Plugged>& plugged : devices_) {
    if (plugged->address.devnum == device) return *plugged;
  }
  throw std::out_of_range("no such emulated device");
}

}  // namespace corvane::usbtest
