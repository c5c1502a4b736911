// SPDX-License-Identifier: Apache-2.0
#include "fleet/device_binding.h"

#include <optional>

namespace corvane::fleet {
namespace {

struct Binding {
  bool bound = false;
  std::optional<kit::BusDeviceId> device;  // nothing until the first transfer
};

thread_local Binding binding;

}  // namespace

DeviceBinding::DeviceBinding() {
  BindCallingThread();
}

DeviceBinding::~DeviceBinding() {
  binding = Binding{};
}

void DeviceBinding::BindCallingThread() {
  binding = Binding{true, std::nullopt};
}

bool DeviceBinding::Admits(kit::BusDeviceId device) {
  if (!binding.bound) return true;
  if (!binding.device) binding.device = device;
  return *binding.device == device;
}

}  // namespace corvane::fleet
