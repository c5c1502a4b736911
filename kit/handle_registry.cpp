#include "kit/handle_registry.h"

namespace corvane::kit {
namespace {

std::uintptr_t Key(WDU_DEVICE_HANDLE handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

HandleRegistry& HandleRegistry::Instance() {
  static HandleRegistry* registry = new HandleRegistry;
  return *registry;
}

WDU_DEVICE_HANDLE HandleRegistry::Add(HandleTarget target) {
  std::lock_guard lock(mutex_);
  const std::uintptr_t value = ++lastValue_;
  entries_.emplace(value, Entry{std::move(target)});
  return reinterpret_cast<WDU_DEVICE_HANDLE>(value);
}

DWORD HandleRegistry::Find(WDU_DEVICE_HANDLE handle, HandleTarget* target) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(Key(handle));
  if (it == entries_.end()) return KIT_DEVICE_GONE;
  *target = it->second.target;
  return KIT_SUCCESS;
}

DWORD HandleRegistry::Claim(WDU_DEVICE_HANDLE handle) {
  // Claiming under the lock orders it against Retire's release.
  std::lock_guard lock(mutex_);
  auto it = entries_.find(Key(handle));
  if (it == entries_.end()) return KIT_DEVICE_GONE;
  Entry& entry = it->second;
  if (entry.claimed) return KIT_SUCCESS;
  const DWORD status =
      entry.target.bus->ClaimInterface(entry.target.device, entry.target.interfaceNumber());
  entry.claimed = status == KIT_SUCCESS;
  return status;
}

bool HandleRegistry::Retire(WDU_DEVICE_HANDLE handle) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(Key(handle));
  if (it == entries_.end()) return false;
  const Entry& entry = it->second;
  if (entry.claimed) {
    entry.target.bus->ReleaseInterface(entry.target.device, entry.target.interfaceNumber());
  }
  entries_.erase(it);
  return true;
}

}  // namespace corvane::kit
