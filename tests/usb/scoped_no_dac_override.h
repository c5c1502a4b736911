// SPDX-License-Identifier: Apache-2.0
#pragma once
// Root opens a file whatever its mode. A test that needs "permission denied"
// takes that power from the calling thread for a scope; threads started
// meanwhile keep the reduced set for their whole life.
#include <linux/capability.h>

namespace corvane::usbtest {

class ScopedNoDacOverride {
 public:
  ScopedNoDacOverride();
  ~ScopedNoDacOverride();
  ScopedNoDacOverride(const ScopedNoDacOverride&) = delete;
  ScopedNoDacOverride& operator=(const ScopedNoDacOverride&) = delete;

 private:
  __user_cap_data_struct saved_[2] = {};
};

}  // namespace corvane::usbtest
