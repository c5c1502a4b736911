// SPDX-License-Identifier: Apache-2.0
#pragma once
// The descriptions handed out by WDU_GetDeviceInfo until WDU_PutDeviceInfo
// takes them back. Each is a copy, so it stays valid after its device left;
// a pointer the kit did not hand out (or one already put back) is ignored.
#include <memory>

#include "kit/handle_table.h"
#include "kit/interface_description.h"
#include "kit/wdu.h"

namespace corvane::kit {

class DescriptionStore {
 public:
  // Never destroyed, like the handle table.
  static DescriptionStore& Instance();

  WDU_DEVICE* Keep(std::unique_ptr<InterfaceDescription> description, WDU_DEVICE_HANDLE device);
  // Frees the description; returns the handle it described, or null when the
  // pointer is not an outstanding description.
  WDU_DEVICE_HANDLE Release(WDU_DEVICE* description);

 private:
  struct Kept {
    std::unique_ptr<InterfaceDescription> description;
    WDU_DEVICE_HANDLE device;
  };
  HandleTable<WDU_DEVICE*, Kept> kept_;
};

}  // namespace corvane::kit
