// SPDX-License-Identifier: Apache-2.0
#include "kit/description_store.h"

namespace corvane::kit {

DescriptionStore& DescriptionStore::Instance() {
  static DescriptionStore* store = new DescriptionStore;
  return *store;
}

WDU_DEVICE* DescriptionStore::Keep(std::unique_ptr<InterfaceDescription> description,
                                   WDU_DEVICE_HANDLE device) {
  WDU_DEVICE* record = description->device();
  kept_.Keep(record, Kept{std::move(description), device});
  return record;
}

WDU_DEVICE_HANDLE DescriptionStore::Release(WDU_DEVICE* description) {
  // The description is freed here, after the table's lock is let go.
  const std::optional<Kept> freed = kept_.Take(description);
  return freed ? freed->device : nullptr;
}

}  // namespace corvane::kit
