// SPDX-License-Identifier: Apache-2.0
#include "tests/kit/callback_log.h"

#include <chrono>

namespace corvane::kit::test {
namespace {

// The shape the kit promises: one configuration holding just the reported
// interface, which is also the only active one.
bool WellFormed(const WDU_DEVICE& d) {
  // The checks run from the outside in: each pointer is tested before the lines below follow it.
  if (d.dwNumConfigs != 1 || !d.pConfigs || d.dwNumActiveInterfaces != 1 || !d.pActiveInterface)
    return false;
  const WDU_CONFIGURATION& c = d.pConfigs[0];
  // Compares addresses, not contents: the active interface must be the very object held in the
  // configuration.
  if (c.dwNumInterfaces != 1 || d.pActiveInterface[0] != &c.pInterfaces[0]) return false;
  const WDU_INTERFACE& i = c.pInterfaces[0];
  if (!i.pActiveAltSetting || i.dwNumAltSettings == 0) return false;
  const WDU_ALTERNATE_SETTING& a = *i.pActiveAltSetting;
  return a.Descriptor.bNumEndpoints == 0 || a.pEndpointDescriptors != nullptr;
}

}  // namespace

WDU_EVENT_TABLE CallbackLog::Table() {
  // The log passes itself as the context that returns as self in Attach and Detach, so it must
  // outlive any connection using the table.
  return WDU_EVENT_TABLE{&Attach, &Detach, nullptr, this};
}

void CallbackLog::AnswerWith(std::function<BOOL(const Report&)> answer) {
  std::lock_guard lock(mutex_);
  answer_ = std::move(answer);
}

BOOL CallbackLog::Attach(WDU_DEVICE_HANDLE device, WDU_DEVICE* description, void* self) {
  auto* log = static_cast<CallbackLog*>(self);
  Report report{Report::Kind::Attach, device};
  report.descriptionWellFormed = WellFormed(*description);
  // Reading the number follows several pointers, so a malformed description leaves it at 0.
  if (report.descriptionWellFormed) {
    report.interfaceNumber =
        description->pActiveInterface[0]->pActiveAltSetting->Descriptor.bInterfaceNumber;
  }
  report.productId = description->Descriptor.idProduct;
  report.thread = std::this_thread::get_id();
  // Copied under the lock but run outside it: an answer that blocks or reads this log would
  // otherwise hold up or deadlock on the mutex.
  std::function<BOOL(const Report&)> answer;
  {
    std::lock_guard lock(log->mutex_);
    answer = log->answer_;
  }
  const BOOL result = answer ? answer(report) : 1;
  // Recorded after the answer has run, so a thread that sees the report knows the answer function
  // has finished.
  log->Add(report);
  return result;
}

void CallbackLog::Detach(WDU_DEVICE_HANDLE device, void* self) {
  auto* log = static_cast<CallbackLog*>(self);
  Report report{Report::Kind::Detach, device};
  report.thread = std::this_thread::get_id();
  log->Add(report);
}

void CallbackLog::Add(const Report& report) {
  // Notified under the lock: once a reader holds it, this call no longer
  // touches the log, which may then be destroyed.
  std::lock_guard lock(mutex_);
  reports_.push_back(report);
  added_.notify_all();
}

std::vector<Report> CallbackLog::WaitFor(std::size_t count) {
  std::unique_lock lock(mutex_);
  // On a timeout the result is shorter than count, so callers check its size before indexing.
  added_.wait_for(lock, std::chrono::seconds(5), [&] { return reports_.size() >= count; });
  return reports_;
}

std::vector<Report> CallbackLog::Reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

std::vector<Report> OfKind(const std::vector<Report>& reports, Report::Kind kind) {
  std::vector<Report> result;
  for (const Report& r : reports) {
    if (r.kind == kind) result.push_back(r);
  }
  return result;
}

}  // namespace corvane::kit::test
