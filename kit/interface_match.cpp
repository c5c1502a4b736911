// SPDX-License-Identifier: Apache-2.0
#include "kit/interface_match.h"

namespace corvane::kit {
namespace {

// Tests a match-table entry against a device and its active alternate setting. ActiveAltSetting
// picks the setting, and Matches compares seven fields through FieldMatches, all of which must
// agree.
template <typename T>
bool FieldMatches(T wanted, T actual) {
  return wanted == 0 || wanted == actual;
}

}  // namespace

const AltSettingInfo* ActiveAltSetting(const InterfaceInfo& interface) {
  // An index equal to the size is already out of range, so an interface without settings gives
  // null even at index 0.
  if (interface.activeAltSetting >= interface.altSettings.size()) return nullptr;
  return &interface.altSettings[interface.activeAltSetting];
}

bool Matches(const WDU_MATCH_TABLE& entry, const DeviceInfo& device,
             const AltSettingInfo& activeSetting) {
  const WDU_DEVICE_DESCRIPTOR& d = device.device;
  const WDU_INTERFACE_DESCRIPTOR& i = activeSetting.descriptor;
  // An entry with only wVendorId set matches every interface of that vendor's devices.
  return FieldMatches(entry.wVendorId, d.idVendor) && FieldMatches(entry.wProductId, d.idProduct) &&
         FieldMatches(entry.bDeviceClass, d.bDeviceClass) &&
         FieldMatches(entry.bDeviceSubClass, d.bDeviceSubClass) &&
         FieldMatches(entry.bInterfaceClass, i.bInterfaceClass) &&
         FieldMatches(entry.bInterfaceSubClass, i.bInterfaceSubClass) &&
         FieldMatches(entry.bInterfaceProtocol, i.bInterfaceProtocol);
}

}  // namespace corvane::kit
