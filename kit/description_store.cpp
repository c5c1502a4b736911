#include "kit/description_store.h"

namespace corvane::kit {

DescriptionStore& DescriptionStore::Instance() {
  static DescriptionStore* store = new DescriptionStore;
  return *store;
}

WDU_DEVICE* DescriptionStore::Keep(std::unique_ptr<InterfaceDescription> description,
                                   WDU_DEVICE_HANDLE device) {
  WDU_DEVICE* record = description->device();
  std::lock_guard lock(mutex_);
  kept_.emplace(record, Kept{std::move(description), device});
  return record;
}

WDU_DEVICE_HANDLE DescriptionStore::Release(WDU_DEVICE* description) {
  std::unique_ptr<InterfaceDescription> freed;  // destroyed after the lock is let go
  std::lock_guard lock(mutex_);
  auto it = kept_.find(description);
  if (it == kept_.end()) return nullptr;
  WDU_DEVICE_HANDLE device = it->second.device;
  freed = std::move(it->second.description);
  kept_.erase(it);
  return device;
}

}  // namespace corvane::kit
