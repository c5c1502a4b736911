// SPDX-License-Identifier: Apache-2.0
#include "cli/driver/interface_findings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>

#include "wire/usb_ids.h"

namespace corvane::cli {
namespace {

// Picks the camera's interfaces out of plain device records and judges whether each can be opened.
// Each record goes through Examine, which parses its hardware ids, keeps the first that carries a
// camera's vendor and product, and lets StateOf weigh the interface number and the bound service.
// The code calls no system API and keeps no state beyond a compiled pattern, so the same records
// give the same findings.
struct UsbInterfaceId {
  std::uint16_t vendorId;
  std::uint16_t productId;
  std::uint8_t interfaceNumber;
};

// Windows writes hardware ids in upper case, but compares them without case.
std::optional<UsbInterfaceId> ParseInterfaceId(const std::string& hardwareId) {
  static const std::regex pattern(R"(USB\\VID_([0-9A-F]{4})&PID_([0-9A-F]{4})&MI_([0-9A-F]{2}))",
                                  std::regex::icase);
  std::smatch match;
  // The whole id must match, so forms with a revision or without an MI part are rejected.
  // USB\VID_1234&PID_00AB&MI_02 gives 0x1234, 0x00AB and 2. The fixed digit counts mean that stoul
  // cannot throw and the casts lose nothing.
  if (!std::regex_match(hardwareId, match, pattern)) return std::nullopt;
  return UsbInterfaceId{static_cast<std::uint16_t>(std::stoul(match[1], nullptr, 16)),
                        static_cast<std::uint16_t>(std::stoul(match[2], nullptr, 16)),
                        static_cast<std::uint8_t>(std::stoul(match[3], nullptr, 16))};
}

bool IsCameraProduct(const UsbInterfaceId& id) {
  const auto& products = wire::kCameraProductIds;
  return id.vendorId == wire::kCameraVendorId &&
         std::find(products.begin(), products.end(), id.productId) != products.end();
}

bool SameWithoutCase(const std::string& a, const std::string& b) {
  // Passing both ends makes strings of different length unequal. The casts matter because tolower
  // is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

InterfaceState StateOf(const UsbInterfaceId& id, const std::string& service) {
  // The interface number is tested before the service, so a camera's other interfaces are never
  // reported as lacking a driver.
  if (id.interfaceNumber != wire::kCameraInterfaceNumber) return InterfaceState::kNotCamera;
  if (service.empty()) return InterfaceState::kNoDriver;
  return SameWithoutCase(service, "WinUSB") ? InterfaceState::kReady : InterfaceState::kOtherDriver;
}

// The first hardware id of the record that names a camera interface.
std::optional<CameraInterface> Examine(const DeviceRecord& record) {
  for (const std::string& hardwareId : record.hardwareIds) {
    const std::optional<UsbInterfaceId> id = ParseInterfaceId(hardwareId);
    // A device lists several ids, some less specific; one that does not parse or belongs to
    // another product only moves the search on.
    if (!id || !IsCameraProduct(*id)) continue;
    return CameraInterface{record.instanceId,
                           hardwareId,
                           id->vendorId,
                           id->productId,
                           id->interfaceNumber,
                           record.service,
                           StateOf(*id, record.service)};
  }
  return std::nullopt;
}

}  // namespace

std::vector<CameraInterface> FindCameraInterfaces(const std::vector<DeviceRecord>& records) {
  std::vector<CameraInterface> found;
  for (const DeviceRecord& record : records) {
    if (std::optional<CameraInterface> camera = Examine(record)) found.push_back(*camera);
  }
  return found;
}

}  // namespace corvane::cli
