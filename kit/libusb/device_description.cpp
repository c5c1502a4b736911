// SPDX-License-Identifier: Apache-2.0
#include "kit/libusb/device_description.h"

#include <cstdio>
#include <cstdlib>

namespace corvane::kit {
namespace {

// Turns what libusb knows about a device into the kit's DeviceInfo. DescribeDevice reads the
// device and active configuration descriptors, has DescribeInterface copy each interface with its
// alternate settings, and then frees libusb's configuration. PortPath gives the device's place,
// which SysfsAltSetting also uses to find the current alternate setting. The Convert overloads
// fill the WDU records by position, so their order must follow the field order of those structs.
WDU_DEVICE_DESCRIPTOR Convert(const libusb_device_descriptor& d) {
  return {d.bLength,         d.bDescriptorType,   d.bcdUSB,          d.bDeviceClass,
          d.bDeviceSubClass, d.bDeviceProtocol,   d.bMaxPacketSize0, d.idVendor,
          d.idProduct,       d.bcdDevice,         d.iManufacturer,   d.iProduct,
          d.iSerialNumber,   d.bNumConfigurations};
}

// Copies the fixed fields only; DescribeDevice walks the interface array separately.
WDU_CONFIGURATION_DESCRIPTOR Convert(const libusb_config_descriptor& c) {
  return {
      c.bLength,        c.bDescriptorType, c.wTotalLength, c.bNumInterfaces, c.bConfigurationValue,
      c.iConfiguration, c.bmAttributes,    c.MaxPower};
}

WDU_INTERFACE_DESCRIPTOR Convert(const libusb_interface_descriptor& i) {
  return {i.bLength,       i.bDescriptorType, i.bInterfaceNumber,   i.bAlternateSetting,
          i.bNumEndpoints, i.bInterfaceClass, i.bInterfaceSubClass, i.bInterfaceProtocol,
          i.iInterface};
}

WDU_ENDPOINT_DESCRIPTOR Convert(const libusb_endpoint_descriptor& e) {
  return {e.bLength,      e.bDescriptorType, e.bEndpointAddress,
          e.bmAttributes, e.wMaxPacketSize,  e.bInterval};
}

// The kernel names an interface "<bus>-<port>.<port>...:<configuration>.<interface>"
// and shows its current alternate setting there. -1 when it cannot be read.
int SysfsAltSetting(libusb_device* device, int configurationValue, int interfaceNumber) {
  const std::string port = PortPath(device);
  if (port.empty()) return -1;
  // Port path 1-4.2 with configuration 1 and interface 0 gives
  // /sys/bus/usb/devices/1-4.2:1.0/bAlternateSetting.
  std::string path = "/sys/bus/usb/devices/" + port;
  path += ':' + std::to_string(configurationValue) + '.' + std::to_string(interfaceNumber) +
          "/bAlternateSetting";
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return -1;
  char text[16] = {};
  const bool read = std::fgets(text, sizeof text, file) != nullptr;
  std::fclose(file);
  if (!read) return -1;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // strtol leaves end at text when it finds no number, which tells unreadable content apart from a
  // real setting 0.
  return end == text ? -1 : static_cast<int>(value);
}

InterfaceInfo DescribeInterface(libusb_device* device, int configurationValue,
                                const libusb_interface& interface) {
  InterfaceInfo info;
  for (int a = 0; a < interface.num_altsetting; ++a) {
    const libusb_interface_descriptor& alt = interface.altsetting[a];
    AltSettingInfo setting{Convert(alt), {}};
    for (int e = 0; e < alt.bNumEndpoints; ++e)
      setting.endpoints.push_back(Convert(alt.endpoint[e]));
    info.altSettings.push_back(std::move(setting));
  }
  // front() below needs at least one setting; DescribeDevice drops an interface that comes back
  // empty.
  if (info.altSettings.empty()) return info;
  info.number = info.altSettings.front().descriptor.bInterfaceNumber;
  const int active = SysfsAltSetting(device, configurationValue, info.number);
  // Stores the position in the list, not the setting's number: with settings numbered 0, 2 and 5
  // and 2 active, the index becomes 1. An answer of -1 equals no descriptor's number, so the index
  // keeps its initial value.
  for (std::size_t a = 0; a < info.altSettings.size(); ++a) {
    if (info.altSettings[a].descriptor.bAlternateSetting == active) info.activeAltSetting = a;
  }
  return info;
}

}  // namespace

bool DescribeDevice(libusb_device* device, DeviceInfo* info) {
  libusb_device_descriptor deviceDescriptor;
  if (libusb_get_device_descriptor(device, &deviceDescriptor) != 0) return false;
  libusb_config_descriptor* configuration = nullptr;
  if (libusb_get_active_config_descriptor(device, &configuration) != 0) return false;

  // Filled locally and moved out at the end, so the caller's info is untouched when this returns
  // false.
  DeviceInfo described;
  described.device = Convert(deviceDescriptor);
  described.configuration = Convert(*configuration);
  for (int i = 0; i < configuration->bNumInterfaces; ++i) {
    InterfaceInfo interface =
        DescribeInterface(device, configuration->bConfigurationValue, configuration->interface[i]);
    if (!interface.altSettings.empty()) described.interfaces.push_back(std::move(interface));
  }
  // Must follow the loop, which still reads the interfaces through this pointer.
  libusb_free_config_descriptor(configuration);
  described.portPath = PortPath(device);
  *info = std::move(described);
  return true;
}

std::string PortPath(libusb_device* device) {
  std::uint8_t ports[8];  // USB allows at most 7 tiers below the root
  const int depth = libusb_get_port_numbers(device, ports, sizeof ports);
  // Zero means no port above the device, as for a root hub, and a negative value is a libusb
  // error.
  if (depth <= 0) return {};
  std::string path = std::to_string(libusb_get_bus_number(device)) + "-";
  for (int i = 0; i < depth; ++i) {
    // Dots go only between ports: bus 1 with ports 4 and 2 grows from "1-" to "1-4" to "1-4.2".
    if (i > 0) path += '.';
    path += std::to_string(ports[i]);
  }
  return path;
}

std::string DeviceLocation(libusb_device* device) {
  return "bus " + std::to_string(libusb_get_bus_number(device)) + " device " +
         std::to_string(libusb_get_device_address(device));
}

}  // namespace corvane::kit
