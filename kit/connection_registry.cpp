// SPDX-License-Identifier: Apache-2.0
#include "kit/connection_registry.h"

namespace corvane::kit {

// Maps driver handles to shared connections through a HandleTable, so that a handle is looked up
// rather than dereferenced.
ConnectionRegistry& ConnectionRegistry::Instance() {
  static ConnectionRegistry* registry = new ConnectionRegistry;
  return *registry;
}

WDU_DRIVER_HANDLE ConnectionRegistry::Add(std::shared_ptr<Connection> connection) {
  return connections_.Issue(std::move(connection));
}

std::shared_ptr<Connection> ConnectionRegistry::Find(WDU_DRIVER_HANDLE driver) const {
  std::shared_ptr<Connection> found;
  // Copies the shared_ptr during the lookup, so the caller's connection stays alive even if
  // another thread removes it right afterwards.
  connections_.With(driver, [&](const std::shared_ptr<Connection>& open) { found = open; });
  return found;
}

std::shared_ptr<Connection> ConnectionRegistry::Remove(WDU_DRIVER_HANDLE driver) {
  return connections_.Take(driver).value_or(nullptr);
}

}  // namespace corvane::kit
