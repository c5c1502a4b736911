// SPDX-License-Identifier: Apache-2.0
#include "tests/usb/device_record.h"

#include <cstdio>

namespace corvane::usbtest {
namespace {

// Builds the text records from which umockdev creates an emulated USB device, out of the same
// DeviceInfo that the kit uses. DescriptorBytes serialises the descriptors in USB's byte order,
// low byte first, and DeviceRecords puts them in as hex beside the attributes and paths derived
// from the DeviceAddress. The device and its interfaces must agree on bus, port and configuration
// value, since the interface paths are made from all three.
void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  // Two hex digits and the terminating zero.
  char digits[3];
  for (std::uint8_t byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", byte);
    text += digits;
  }
  return text;
}

// Fills up with zeros on the left, so 4 at width 3 gives "004". A longer number is not cut to the
// width.
std::string Padded(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// As the kernel prints some attributes: right-aligned, e.g. " 0".
std::string Spaced(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}

}  // namespace

std::vector<std::uint8_t> DescriptorBytes(const kit::DeviceInfo& info) {
  const WDU_DEVICE_DESCRIPTOR& d = info.device;
  // The descriptor opens with its own length and type. The length is fixed by the fields that
  // follow: 2 + 2 + 4 + 6 + 4 = 18 bytes.
  std::vector<std::uint8_t> bytes = {18, 1};
  Put16(bytes, d.bcdUSB);
  bytes.insert(bytes.end(),
               {d.bDeviceClass, d.bDeviceSubClass, d.bDeviceProtocol, d.bMaxPacketSize0});
  Put16(bytes, d.idVendor);
  Put16(bytes, d.idProduct);
  Put16(bytes, d.bcdDevice);
  // The final 1 is the number of configurations, which matches the single configuration written
  // below.
  bytes.insert(bytes.end(), {d.iManufacturer, d.iProduct, d.iSerialNumber, 1});

  // Collected apart because the configuration header, which comes first, states the length of all
  // that follows it.
  std::vector<std::uint8_t> body;
  for (const kit::InterfaceInfo& interface : info.interfaces) {
    for (const kit::AltSettingInfo& alt : interface.altSettings) {
      const WDU_INTERFACE_DESCRIPTOR& i = alt.descriptor;
      // The endpoint count is taken from the list itself, so it agrees with the endpoint
      // descriptors written next.
      body.insert(body.end(), {9, 4, interface.number, i.bAlternateSetting,
                               static_cast<std::uint8_t>(alt.endpoints.size()), i.bInterfaceClass,
                               i.bInterfaceSubClass, i.bInterfaceProtocol, i.iInterface});
      for (const WDU_ENDPOINT_DESCRIPTOR& e : alt.endpoints) {
        body.insert(body.end(), {7, 5, e.bEndpointAddress, e.bmAttributes});
        Put16(body, e.wMaxPacketSize);
        body.push_back(e.bInterval);
      }
    }
  }
  const WDU_CONFIGURATION_DESCRIPTOR& c = info.configuration;
  bytes.insert(bytes.end(), {9, 2});
  // The total includes the header's own 9 bytes. One interface with one alternate setting and two
  // endpoints gives 9 + 9 + 2 * 7 = 32.
  Put16(bytes, static_cast<std::uint16_t>(9 + body.size()));
  // Counts interfaces, not alternate settings, although each alternate setting has its own
  // interface descriptor in the body.
  bytes.insert(bytes.end(), {static_cast<std::uint8_t>(info.interfaces.size()),
                             c.bConfigurationValue, c.iConfiguration, c.bmAttributes, c.MaxPower});
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

std::string DeviceAddress::SysName() const {
  return std::to_string(bus) + "-" + std::to_string(port);
}

std::string DeviceAddress::DevNode() const {
  return "/dev/bus/usb/" + Padded(bus, 3) + "/" + Padded(devnum, 3);
}

std::string DeviceAddress::SysPath() const {
  return "/sys/devices/usb" + std::to_string(bus) + "/" + SysName();
}

std::string InterfaceSysPath(const kit::DeviceInfo& info, const DeviceAddress& address,
                             std::uint8_t interfaceNumber) {
  // For bus 1, port 3, configuration 1 and interface 2 this gives "/sys/devices/usb1/1-3/1-3:1.2".
  return address.SysPath() + "/" + address.SysName() + ":" +
         std::to_string(info.configuration.bConfigurationValue) + "." +
         std::to_string(interfaceNumber);
}

std::vector<std::string> DeviceRecords(const kit::DeviceInfo& info, const DeviceAddress& address) {
  // The records want shortened paths: the P line drops "/sys" (4 characters) and the N line drops
  // "/dev/" (5), which leaves "bus/usb/001/004", while DEVNAME keeps the full path.
  const std::string devnode = address.DevNode();
  const std::string configuration = std::to_string(info.configuration.bConfigurationValue);
  // Text attributes end in a newline, as the kernel prints them ("\\n" is
  // the record format's escape for it).
  std::vector<std::string> records = {"P: " + address.SysPath().substr(4) + "\n" +  //
                                      "N: " + devnode.substr(5) + "\n" +  // creates the /dev node
                                      "E: SUBSYSTEM=usb\n"
                                      "E: DEVTYPE=usb_device\n"
                                      "E: DEVNAME=" +
                                      devnode + "\n" +                                   //
                                      "E: BUSNUM=" + Padded(address.bus, 3) + "\n" +     //
                                      "E: DEVNUM=" + Padded(address.devnum, 3) + "\n" +  //
                                      "A: busnum=" + std::to_string(address.bus) + "\\n\n" +
                                      "A: devnum=" + std::to_string(address.devnum) + "\\n\n" +
                                      "A: bConfigurationValue=" + configuration + "\\n\n" +
                                      "A: speed=480\\n\n"
                                      "H: descriptors=" +
                                      Hex(DescriptorBytes(info)) + "\n"};
  for (const kit::InterfaceInfo& interface : info.interfaces) {
    // activeAltSetting is an index into the list, whereas the attribute shows the number from the
    // descriptor found there; the two need not be equal.
    const int active =
        interface.altSettings[interface.activeAltSetting].descriptor.bAlternateSetting;
    records.push_back("P: " + InterfaceSysPath(info, address, interface.number).substr(4) + "\n" +
                      "E: SUBSYSTEM=usb\n"
                      "E: DEVTYPE=usb_interface\n"
                      "A: bInterfaceNumber=" +
                      Padded(interface.number, 2) + "\\n\n" +
                      "A: bAlternateSetting=" + Spaced(active, 2) + "\\n\n");
  }
  return records;
}

}  // namespace corvane::usbtest
