#include "kit/connection_registry.h"

namespace corvane::kit {
namespace {

std::uintptr_t Key(WDU_DRIVER_HANDLE driver) {
  return reinterpret_cast<std::uintptr_t>(driver);
}

}  // namespace

ConnectionRegistry& ConnectionRegistry::Instance() {
  static ConnectionRegistry* registry = new ConnectionRegistry;
  return *registry;
}

WDU_DRIVER_HANDLE ConnectionRegistry::Add(std::shared_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  const std::uintptr_t value = ++lastValue_;
  connections_.emplace(value, std::move(connection));
  return reinterpret_cast<WDU_DRIVER_HANDLE>(value);
}

std::shared_ptr<Connection> ConnectionRegistry::Find(WDU_DRIVER_HANDLE driver) const {
  std::lock_guard lock(mutex_);
  auto it = connections_.find(Key(driver));
  return it == connections_.end() ? nullptr : it->second;
}

std::shared_ptr<Connection> ConnectionRegistry::Remove(WDU_DRIVER_HANDLE driver) {
  std::lock_guard lock(mutex_);
  auto it = connections_.find(Key(driver));
  if (it == connections_.end()) return nullptr;
  std::shared_ptr<Connection> connection = std::move(it->second);
  connections_.erase(it);
  return connection;
}

}  // namespace corvane::kit
