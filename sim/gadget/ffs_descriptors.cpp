// SPDX-License-Identifier: Apache-2.0
#include "sim/gadget/ffs_descriptors.h"

#include <linux/usb/functionfs.h>

#include "wire/little_endian.h"

namespace corvane::gadget {
namespace {

// Serialises the device's descriptors into the blocks FunctionFS reads from its control file, and
// lists the endpoint addresses in the same order. FunctionFsDescriptors writes a header with
// placeholders, appends one set per speed through PutSpeed, then fills in counts and length.
// PutSpeed and EndpointOrder must walk interfaces, settings and endpoints alike, because
// FunctionFS numbers its endpoint files by descriptor order.
constexpr std::uint16_t kFullSpeedBulkPacket = 64;
constexpr std::uint8_t kBulk = 2;

using wire::AppendLe16;
using wire::AppendLe32;

// Takes an index, not a pointer: the value may come from a call that grows `out`.
void SetLe32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  wire::PutLe32(out.data() + at, value);
}

void PutInterface(std::vector<std::uint8_t>& out, const WDU_INTERFACE_DESCRIPTOR& d) {
  out.insert(out.end(), {9, 4, d.bInterfaceNumber, d.bAlternateSetting, d.bNumEndpoints,
                         d.bInterfaceClass, d.bInterfaceSubClass, d.bInterfaceProtocol, 0});
}

void PutEndpoint(std::vector<std::uint8_t>& out, const WDU_ENDPOINT_DESCRIPTOR& d, bool highSpeed) {
  // The camera's 512-byte bulk endpoints go out as 64 in the full-speed set, while its 16-byte
  // interrupt endpoint stays 16 in both.
  std::uint16_t packet = d.wMaxPacketSize;
  // Full speed caps bulk packets at 64 bytes.
  if (!highSpeed && (d.bmAttributes & 0x03) == kBulk && packet > kFullSpeedBulkPacket) {
    packet = kFullSpeedBulkPacket;
  }
  out.insert(out.end(), {7, 5, d.bEndpointAddress, d.bmAttributes});
  AppendLe16(out, packet);
  out.push_back(d.bInterval);
}

// All interface and endpoint descriptors of one speed; returns their count.
std::uint32_t PutSpeed(std::vector<std::uint8_t>& out, const kit::DeviceInfo& info,
                       bool highSpeed) {
  std::uint32_t count = 0;
  for (const kit::InterfaceInfo& interface : info.interfaces) {
    for (const kit::AltSettingInfo& alt : interface.altSettings) {
      PutInterface(out, alt.descriptor);
      ++count;
      for (const WDU_ENDPOINT_DESCRIPTOR& endpoint : alt.endpoints) {
        PutEndpoint(out, endpoint, highSpeed);
        ++count;
      }
    }
  }
  return count;
}

}  // namespace

std::vector<std::uint8_t> FunctionFsDescriptors(const kit::DeviceInfo& info) {
  std::vector<std::uint8_t> out;
  AppendLe32(out, FUNCTIONFS_DESCRIPTORS_MAGIC_V2);
  AppendLe32(out, 0);  // length, set below
  AppendLe32(out, FUNCTIONFS_HAS_FS_DESC | FUNCTIONFS_HAS_HS_DESC);
  const std::size_t counts = out.size();
  AppendLe32(out, 0);
  AppendLe32(out, 0);
  // Full speed comes first, matching the order of the two counts at offsets 12 and 16. For the
  // camera each count is 7: four interfaces and three endpoints.
  SetLe32(out, counts, PutSpeed(out, info, false));
  SetLe32(out, counts + 4, PutSpeed(out, info, true));
  // The length covers the header too: 20 bytes plus two sets of 57 make 134 for the camera.
  SetLe32(out, 4, static_cast<std::uint32_t>(out.size()));
  return out;
}

std::vector<std::uint8_t> FunctionFsStrings() {
  // The camera's descriptors name no strings.
  std::vector<std::uint8_t> out;
  AppendLe32(out, FUNCTIONFS_STRINGS_MAGIC);
  // The length of the whole block: four 32-bit fields with no string or language after them.
  AppendLe32(out, 16);
  AppendLe32(out, 0);
  AppendLe32(out, 0);
  return out;
}

std::vector<std::uint8_t> EndpointOrder(const kit::DeviceInfo& info) {
  std::vector<std::uint8_t> order;
  for (const kit::InterfaceInfo& interface : info.interfaces) {
    for (const kit::AltSettingInfo& alt : interface.altSettings) {
      for (const WDU_ENDPOINT_DESCRIPTOR& endpoint : alt.endpoints) {
        // For the camera this gives 0x82, 0x01, 0x81: interface order, not address order.
        order.push_back(endpoint.bEndpointAddress);
      }
    }
  }
  return order;
}

}  // namespace corvane::gadget
