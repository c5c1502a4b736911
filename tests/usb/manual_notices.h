// SPDX-License-Identifier: Apache-2.0
#pragma once
// Device-change notices that a test gives by hand, as Windows would give
// them to the bus's watcher; or none, as where the system refuses them.
#include <mutex>

#include "kit/libusb/device_change_notices.h"

namespace corvane::usbtest {

class ManualNotices final : public kit::DeviceChangeNotices {
 public:
  enum class System { kGives, kRefuses };

  explicit ManualNotices(System system = System::kGives) : system_(system) {}

  bool Start(Changed changed) override;
  void Stop() override;
  // Gives one notice; false when nobody is listening.
  bool Notify();

 private:
  const System system_;
  std::mutex mutex_;
  Changed changed_;  // null unless started
};

}  // namespace corvane::usbtest
