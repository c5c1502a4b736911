// SPDX-License-Identifier: Apache-2.0
#include "tests/usb/manual_notices.h"

#include <utility>

namespace corvane::usbtest {

bool ManualNotices::Start(Changed changed) {
  if (system_ == System::kRefuses) return false;
  std::lock_guard lock(mutex_);
  changed_ = std::move(changed);
  return true;
}

void ManualNotices::Stop() {
  std::lock_guard lock(mutex_);
  changed_ = nullptr;
}

bool ManualNotices::Notify() {
  std::lock_guard lock(mutex_);  // held, so that Stop waits for the notice to end
  if (!changed_) return false;
  changed_();
  return true;
}

}  // namespace corvane::usbtest
