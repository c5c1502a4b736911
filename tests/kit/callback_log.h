// SPDX-License-Identifier: Apache-2.0
#pragma once
// Records what the kit reports through its callbacks, and lets a test decide
// the arrival callback's answer (and act inside that callback).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/wdu.h"

namespace corvane::kit::test {

struct Report {
  enum class Kind { Attach, Detach };
  Kind kind;
  WDU_DEVICE_HANDLE handle;
  std::uint8_t interfaceNumber = 0;  // Attach: from the description
  std::uint16_t productId = 0;       // Attach
  bool descriptionWellFormed = false;
  std::thread::id thread = {};
};

class CallbackLog {
 public:
  // The table whose callbacks record into this log.
  WDU_EVENT_TABLE Table();
  // Decides the arrival callback's answer (default TRUE); runs on the kit's
  // thread inside the callback, so it may also block or call the kit.
  void AnswerWith(std::function<BOOL(const Report&)> answer);

  // Waits up to five seconds for at least `count` reports; returns all.
  std::vector<Report> WaitFor(std::size_t count);
  std::vector<Report> Reports() const;

 private:
  static BOOL Attach(WDU_DEVICE_HANDLE device, WDU_DEVICE* description, void* self);
  static void Detach(WDU_DEVICE_HANDLE device, void* self);
  void Add(const Report& report);

  mutable std::mutex mutex_;
  std::condition_variable added_;
  std::vector<Report> reports_;
  std::function<BOOL(const Report&)> answer_;
};

std::vector<Report> OfKind(const std::vector<Report>& reports, Report::Kind kind);

}  // namespace corvane::kit::test
