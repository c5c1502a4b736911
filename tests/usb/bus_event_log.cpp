// SPDX-License-Identifier: Apache-2.0
#include "tests/usb/bus_event_log.h"

#include <chrono>

namespace corvane::usbtest {

// Turns the bus's callbacks into one list in order of arrival, guarded by a mutex, so that a
// test's thread can wait for a number of events and read a copy while the bus goes on reporting.
void BusEventLog::Arrived(kit::BusDeviceId device, const kit::DeviceInfo& info) {
  Add({Event::Kind::Arrived, device, info});
}

void BusEventLog::Left(kit::BusDeviceId device) {
  Add({Event::Kind::Left, device, {}});
}

void BusEventLog::EnumerationComplete() {
  Add({Event::Kind::EnumerationComplete, 0, {}});
}

void BusEventLog::Add(Event event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
  added_.notify_all();
}

bool BusEventLog::WaitFor(Event::Kind kind, std::size_t count, int timeoutMs) {
  std::unique_lock lock(mutex_);
  // The count runs over the whole log, so events from before the call satisfy it at once. False
  // means the time ran out.
  return added_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [&] { return CountLocked(kind) >= count; });
}

std::size_t BusEventLog::CountLocked(Event::Kind kind) const {
  std::size_t count = 0;
  for (const Event& event : events_) count += event.kind == kind ? 1 : 0;
  return count;
}

std::vector<BusEventLog::Event> BusEventLog::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

}  // namespace corvane::usbtest
