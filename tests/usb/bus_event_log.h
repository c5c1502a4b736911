// SPDX-License-Identifier: Apache-2.0
#pragma once
// Records what a bus reports, for tests that drive a bus directly.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "kit/bus.h"

namespace corvane::usbtest {

class BusEventLog : public kit::BusEvents {
 public:
  struct Event {
    enum class Kind { Arrived, Left, EnumerationComplete };
    Kind kind;
    kit::BusDeviceId device = 0;
    kit::DeviceInfo info;
  };

  void Arrived(kit::BusDeviceId device, const kit::DeviceInfo& info) override;
  void Left(kit::BusDeviceId device) override;
  void EnumerationComplete() override;

  // Waits, in real time, until `count` events of the kind have come.
  bool WaitFor(Event::Kind kind, std::size_t count = 1, int timeoutMs = 10000);
  std::vector<Event> Events() const;

 private:
  void Add(Event event);
  std::size_t CountLocked(Event::Kind kind) const;

  mutable std::mutex mutex_;
  std::condition_variable added_;
  std::vector<Event> events_;
};

}  // namespace corvane::usbtest
