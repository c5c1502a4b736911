// SPDX-License-Identifier: Apache-2.0
#include "sim/camera_descriptors.h"

#include "wire/usb_ids.h"

namespace corvane::sim {
namespace {

// Builds the descriptor set the virtual camera presents, as a plain value with no state kept
// between calls. CameraDescriptors fills the device descriptor, lists the interfaces through the
// two helpers, and makes the configuration descriptor last, because its total length and interface
// count come from that list.
constexpr std::uint8_t kVendorClass = 0xFF;

kit::InterfaceInfo Interface(std::uint8_t number, std::uint8_t subClass,
                             std::vector<WDU_ENDPOINT_DESCRIPTOR> endpoints) {
  kit::AltSettingInfo alt;
  // The endpoint count is taken here, before the vector is moved from.
  alt.descriptor = WDU_INTERFACE_DESCRIPTOR{
      9, 4, number, 0, static_cast<std::uint8_t>(endpoints.size()), kVendorClass, subClass, 0, 0};
  alt.endpoints = std::move(endpoints);
  return kit::InterfaceInfo{number, {alt}, 0};
}

WDU_ENDPOINT_DESCRIPTOR Bulk(std::uint8_t address) {
  return WDU_ENDPOINT_DESCRIPTOR{7, 5, address, 2, 512, 0};
}

}  // namespace

kit::DeviceInfo CameraDescriptors(std::uint16_t productId) {
  kit::DeviceInfo info;
  // Class 0: each interface names its own.
  info.device = WDU_DEVICE_DESCRIPTOR{18,        1,      0x0200, 0, 0, 0, 64, wire::kCameraVendorId,
                                      productId, 0x0112, 0,      0, 0, 1};
  // Interface 0: status (interrupt IN); 1 and 2: present but without
  // endpoints in their default setting; 3: the camera link.
  info.interfaces = {
      Interface(0, 0x01, {WDU_ENDPOINT_DESCRIPTOR{7, 5, kStatusEndpoint, 3, 16, 8}}),
      Interface(1, 0x02, {}),
      Interface(2, 0x03, {}),
      Interface(wire::kCameraInterfaceNumber, 0x10,
                {Bulk(kLinkOutEndpoint), Bulk(kLinkInEndpoint)}),
  };
  std::uint16_t total = 9;
  for (const kit::InterfaceInfo& interface : info.interfaces) {
    // Adds 9 bytes per interface and 7 per endpoint to the configuration's own 9: 9 + 4 * 9 + 3 *
    // 7 = 66. Setting 0 alone is counted, so a further alternate setting would need adding here.
    total += 9 + 7 * static_cast<std::uint16_t>(interface.altSettings[0].endpoints.size());
  }
  info.configuration = WDU_CONFIGURATION_DESCRIPTOR{
      9, 2, total, static_cast<std::uint8_t>(info.interfaces.size()), 1, 0, 0x80, 250};
  return info;
}

}  // namespace corvane::sim
