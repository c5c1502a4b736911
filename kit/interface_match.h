// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which interfaces of a device a match table selects.
#include "kit/bus.h"
#include "kit/wdu.h"

namespace corvane::kit {

// The active alternate setting, or null when the interface names none that
// exists (such an interface cannot be described, so it is never reported).
const AltSettingInfo* ActiveAltSetting(const InterfaceInfo& interface);

// Device fields come from the device descriptor, interface fields from the
// interface's active alternate setting; 0 in an entry matches anything.
bool Matches(const WDU_MATCH_TABLE& entry, const DeviceInfo& device,
             const AltSettingInfo& activeSetting);

}  // namespace corvane::kit
