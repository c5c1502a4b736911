// SPDX-License-Identifier: Apache-2.0
#pragma once
// The WDU_DEVICE record of one reported interface, with every array it
// points into owned by the same object.
#include <cstddef>
#include <vector>

#include "kit/bus.h"
#include "kit/wdu.h"

namespace corvane::kit {

class InterfaceDescription {
 public:
  // `interfaceIndex` indexes info.interfaces; its active alternate setting
  // must exist.
  InterfaceDescription(const DeviceInfo& info, std::size_t interfaceIndex);
  InterfaceDescription(const InterfaceDescription&) = delete;
  InterfaceDescription& operator=(const InterfaceDescription&) = delete;

  WDU_DEVICE* device() { return &device_; }

 private:
  WDU_DEVICE device_{};
  WDU_CONFIGURATION configuration_{};
  WDU_INTERFACE interface_{};
  WDU_INTERFACE* activeInterface_ = nullptr;
  std::vector<WDU_ALTERNATE_SETTING> altSettings_;
  std::vector<std::vector<WDU_ENDPOINT_DESCRIPTOR>> endpoints_;
};

}  // namespace corvane::kit
