// SPDX-License-Identifier: Apache-2.0
#pragma once
// One open driver connection: it takes the bus's events, queues them, and
// reports them on a callback thread of its own, in the order they happened.
//
// Closing drops events that were queued but not yet delivered, reports no
// removals of its own, ends every handle of the connection and releases the
// interfaces it claimed. Closed from another thread, it returns once the
// callback thread has ended; closed from inside a callback, it cannot wait
// for the callback it is part of, so it returns at once and the thread ends
// when that callback returns, delivering nothing more.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/bus.h"
#include "kit/wdu.h"

namespace corvane::kit {

class Connection : public BusEvents, public std::enable_shared_from_this<Connection> {
 public:
  Connection(Bus& bus, std::vector<WDU_MATCH_TABLE> matches, const WDU_EVENT_TABLE& events,
             DWORD options);

  // Starts the callback thread, held back until Deliver, and the bus.
  DWORD Start();
  // From now on callbacks run.
  void Deliver();
  void Close();
  // True once every device present at Start has been reported.
  bool WaitForAttachedReports(std::uint32_t timeoutMs);

  void Arrived(BusDeviceId device, const DeviceInfo& info) override;
  void Left(BusDeviceId device) override;
  void EnumerationComplete() override;

 private:
  struct Event {
    enum class Kind { Arrived, Left, EnumerationComplete };
    Kind kind;
    BusDeviceId device = 0;
    std::shared_ptr<const DeviceInfo> info;
  };

  void Run();
  void Handle(const Event& event);
  void ReportArrival(BusDeviceId device, const std::shared_ptr<const DeviceInfo>& info);
  void ReportRemoval(BusDeviceId device);
  bool Selected(const DeviceInfo& info, const InterfaceInfo& interface) const;
  bool Stopping();
  void Push(Event event);
  void RetireAll();

  Bus& bus_;
  const std::vector<WDU_MATCH_TABLE> matches_;
  const WDU_EVENT_TABLE events_;
  const DWORD options_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Event> queue_;
  bool delivering_ = false;
  bool stopping_ = false;
  bool closed_ = false;
  bool enumerated_ = false;

  // Handles still live, per device: touched by the callback thread, and by
  // Close only after that thread ended or from within it.
  std::map<BusDeviceId, std::vector<WDU_DEVICE_HANDLE>> handles_;
  std::thread thread_;
};

}  // namespace corvane::kit
