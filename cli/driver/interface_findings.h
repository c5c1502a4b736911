// SPDX-License-Identifier: Apache-2.0
#pragma once
// What `driver status` finds: the interfaces of attached devices that carry
// the camera's USB ids, each with the driver (service) bound to it. Worked
// out from plain device records so that the logic runs without Windows.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::cli {

// One device as the system lists it: its hardware ids and bound service
// (empty when no driver is bound).
struct DeviceRecord {
  std::string instanceId;
  std::vector<std::string> hardwareIds;
  std::string service;
};

enum class InterfaceState {
  kReady,        // the camera interface, with WinUSB: Corvane can open it
  kNoDriver,     // the camera interface, with no driver: `driver install` binds one
  kOtherDriver,  // the camera interface, held by a driver that Corvane cannot use
  kNotCamera,    // another interface of the camera, which keeps its own driver
};

struct CameraInterface {
  std::string instanceId;
  std::string hardwareId;  // USB\VID_vvvv&PID_pppp&MI_ii
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint8_t interfaceNumber = 0;
  std::string service;
  InterfaceState state = InterfaceState::kNotCamera;
};

// The interfaces among `records` that belong to a camera product, in the
// records' order; devices of other makers and the composite parents are left out.
std::vector<CameraInterface> FindCameraInterfaces(const std::vector<DeviceRecord>& records);

}  // namespace corvane::cli
