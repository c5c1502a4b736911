// SPDX-License-Identifier: Apache-2.0
#include "kit/handle_registry.h"

namespace corvane::kit {

// Issues device handles and answers for them later: Add stores a target, Find copies it out, Claim
// claims its interface on first need, and Retire removes the entry. The bus calls that claim and
// release an interface run while the lock of entries_ is held, so they must not call back into
// this registry on the same thread.
HandleRegistry& HandleRegistry::Instance() {
  static HandleRegistry* registry = new HandleRegistry;
  return *registry;
}

WDU_DEVICE_HANDLE HandleRegistry::Add(HandleTarget target) {
  return entries_.Issue(Entry{std::move(target)});
}

DWORD HandleRegistry::Find(WDU_DEVICE_HANDLE handle, HandleTarget* target) const {
  const bool live = entries_.With(handle, [&](const Entry& entry) { *target = entry.target; });
  return live ? KIT_SUCCESS : KIT_DEVICE_GONE;
}

DWORD HandleRegistry::Claim(WDU_DEVICE_HANDLE handle) {
  // Stays KIT_DEVICE_GONE when With finds no live entry and so does not run the lambda.
  DWORD status = KIT_DEVICE_GONE;
  entries_.With(handle, [&](Entry& entry) { status = ClaimOnce(entry); });
  return status;
}

DWORD HandleRegistry::ClaimOnce(Entry& entry) {
  // Claiming under the table's lock orders it against Retire's release.
  if (entry.claimed) return KIT_SUCCESS;
  const DWORD status =
      entry.target.bus->ClaimInterface(entry.target.device, entry.target.interfaceNumber());
  // A failed claim leaves the flag false, so the next attempt asks the bus again and Retire
  // releases nothing.
  entry.claimed = status == KIT_SUCCESS;
  return status;
}

bool HandleRegistry::Retire(WDU_DEVICE_HANDLE handle) {
  const auto retired = entries_.Take(handle, [](const Entry& entry) {
    if (entry.claimed) {
      entry.target.bus->ReleaseInterface(entry.target.device, entry.target.interfaceNumber());
    }
  });
  return retired.has_value();
}

}  // namespace corvane::kit
