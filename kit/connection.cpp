// SPDX-License-Identifier: Apache-2.0
#include "kit/connection.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

#include "kit/handle_registry.h"
#include "kit/interface_description.h"
#include "kit/interface_match.h"

namespace corvane::kit {

// Carries bus events from the bus's threads to one callback thread. Push queues them, Run waits
// until Deliver opens the gate and passes them singly to Handle, which turns arrivals into
// handles, attach callbacks and claims, and removals into retired handles and detach callbacks.
// mutex_ guards the queue and the flags, and changed_ wakes whoever waits on them. Start comes
// first; Close stops the bus before the thread, then retires what is left.
Connection::Connection(Bus& bus, std::vector<WDU_MATCH_TABLE> matches,
                       const WDU_EVENT_TABLE& events, DWORD options)
    : bus_(bus), matches_(std::move(matches)), events_(events), options_(options) {}

DWORD Connection::Start() {
  try {
    // The captured reference keeps the object alive until Run returns, even if a callback drops
    // the last outside one. It requires that a shared_ptr already owns the connection.
    thread_ = std::thread([self = shared_from_this()] { self->Run(); });
  } catch (const std::system_error&) {
    return KIT_FAILURE;
  }
  const DWORD status = bus_.Start(*this);
  if (status != KIT_SUCCESS) {
    {
      // Run is still held back at this point, so without the stop flag the join below would never
      // return.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  return status;
}

void Connection::Deliver() {
  {
    std::lock_guard lock(mutex_);
    delivering_ = true;
  }
  changed_.notify_all();
}

void Connection::Close() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
  }
  // Called without mutex_: Stop may wait for an event call that is itself waiting for mutex_ in
  // Push.
  bus_.Stop();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();  // the thread holds its own reference and ends after this callback
  } else {
    thread_.join();
  }
  // handles_ has no lock, so this waits for the join. When Close runs inside a callback, the
  // reporting methods ask Stopping before they touch handles_ again.
  RetireAll();
}

// Needs Deliver first, or the wait runs to its timeout. The flag is set by an event queued behind
// the arrivals, hence after their callbacks returned. A stop before that gives false.
bool Connection::WaitForAttachedReports(std::uint32_t timeoutMs) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                    [this] { return enumerated_ || stopping_; });
  return enumerated_;
}

void Connection::Arrived(BusDeviceId device, const DeviceInfo& info) {
  // The copy lets the event outlive the bus's reference; the handle's target later shares it.
  Push(Event{Event::Kind::Arrived, device, std::make_shared<const DeviceInfo>(info)});
}

void Connection::Left(BusDeviceId device) {
  Push(Event{Event::Kind::Left, device, nullptr});
}

void Connection::EnumerationComplete() {
  Push(Event{Event::Kind::EnumerationComplete, 0, nullptr});
}

void Connection::Push(Event event) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(event));
  }
  changed_.notify_all();
}

void Connection::Run() {
  for (;;) {
    Event event;
    {
      std::unique_lock lock(mutex_);
      // stopping_ overrides the gate, so a connection can end without Deliver ever being called.
      changed_.wait(lock, [this] { return stopping_ || (delivering_ && !queue_.empty()); });
      if (stopping_) return;
      event = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs unlocked, so that a callback may call Close and the bus can go on queuing.
    Handle(event);
  }
}

void Connection::Handle(const Event& event) {
  switch (event.kind) {
    case Event::Kind::Arrived:
      ReportArrival(event.device, event.info);
      break;
    case Event::Kind::Left:
      ReportRemoval(event.device);
      break;
    case Event::Kind::EnumerationComplete: {
      {
        std::lock_guard lock(mutex_);
        enumerated_ = true;
      }
      changed_.notify_all();
      break;
    }
  }
}

// Looks at the active alternate setting alone. Several matching table entries still give a single
// report.
bool Connection::Selected(const DeviceInfo& info, const InterfaceInfo& interface) const {
  const AltSettingInfo* active = ActiveAltSetting(interface);
  if (!active) return false;
  return std::any_of(matches_.begin(), matches_.end(),
                     [&](const WDU_MATCH_TABLE& entry) { return Matches(entry, info, *active); });
}

bool Connection::Stopping() {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void Connection::ReportArrival(BusDeviceId device, const std::shared_ptr<const DeviceInfo>& info) {
  // The entry remains, perhaps empty, when handles are declined or cannot be claimed, so such a
  // device is not offered again until it has left.
  if (handles_.count(device)) return;  // a bus repeating itself
  HandleRegistry& registry = HandleRegistry::Instance();
  const bool acknowledge = (options_ & WD_ACKNOWLEDGE) != 0;
  for (std::size_t index = 0; index < info->interfaces.size(); ++index) {
    if (!Selected(*info, info->interfaces[index])) continue;
    WDU_DEVICE_HANDLE handle = nullptr;
    BOOL answer = 0;
    try {
      handle = registry.Add(HandleTarget{&bus_, device, info, index});
      InterfaceDescription description(*info, index);
      // Stored before the callback, so that a Close from within it finds the handle and retires
      // it.
      handles_[device].push_back(handle);
      answer = events_.pfDeviceAttach(handle, description.device(), events_.pUserData);
    } catch (const std::bad_alloc&) {
      // Without memory to describe it the interface cannot be reported.
      if (handle) registry.Retire(handle);
      continue;
    }
    if (Stopping()) return;  // Close ends the handle

    std::vector<WDU_DEVICE_HANDLE>& live = handles_[device];
    // Without WD_ACKNOWLEDGE the answer is ignored and the interface is claimed anyway. A declined
    // handle gets no detach callback.
    if (acknowledge && !answer) {
      registry.Retire(handle);
      live.erase(std::find(live.begin(), live.end(), handle));
      continue;
    }
    if (registry.Claim(handle) != KIT_SUCCESS) {
      // The caller believes it holds the interface, so it learns at once that
      // it does not.
      registry.Retire(handle);
      live.erase(std::find(live.begin(), live.end(), handle));
      if (events_.pfDeviceDetach) events_.pfDeviceDetach(handle, events_.pUserData);
      if (Stopping()) return;
    }
  }
}

void Connection::ReportRemoval(BusDeviceId device) {
  auto it = handles_.find(device);
  if (it == handles_.end()) return;
  // Taken out of handles_ before any callback, so a Close inside one no longer sees these handles.
  // With three taken and Close called during the first report, the loop below retires the other
  // two.
  std::vector<WDU_DEVICE_HANDLE> taken = std::move(it->second);
  handles_.erase(it);
  HandleRegistry& registry = HandleRegistry::Instance();
  for (std::size_t i = 0; i < taken.size(); ++i) {
    registry.Retire(taken[i]);
    if (events_.pfDeviceDetach) events_.pfDeviceDetach(taken[i], events_.pUserData);
    if (Stopping()) {
      // Closed from within the callback: the rest go without a report.
      for (std::size_t rest = i + 1; rest < taken.size(); ++rest) registry.Retire(taken[rest]);
      return;
    }
  }
}

void Connection::RetireAll() {
  HandleRegistry& registry = HandleRegistry::Instance();
  for (const auto& [device, handles] : handles_) {
    for (WDU_DEVICE_HANDLE handle : handles) registry.Retire(handle);
  }
  handles_.clear();
}

}  // namespace corvane::kit
