// SPDX-License-Identifier: Apache-2.0
// The wait for the cameras attached at the start, on a virtual clock: it
// lasts while transfers go on, however long that takes, and ends after the
// quiet time in which none did.
#include "cli/session/attached_reports_wait.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "cli/session/transfer_activity.h"
#include "kit/kit.h"
#include "platform/clock.h"
#include "scripted_bus.h"

namespace corvane::cli {
namespace {

constexpr std::uint32_t kQuietMs = 15000;
constexpr std::uint32_t kTransferTimeoutMs = 30000;

// AwaitAttachedReports on a thread of its own; the clock it reads tells the
// test when the wait has looked at the time the test has set.
class WatchedWait : public clock::VirtualClock {
 public:
  std::uint64_t NowMs() override {
    std::lock_guard lock(mutex_);
    if (std::this_thread::get_id() == waiter_) {
      ++looks_;
      looked_.notify_all();
    }
    return VirtualClock::NowMs();
  }

  void Start(WDU_DRIVER_HANDLE driver, const TransferActivity& activity) {
    thread_ = std::thread([this, driver, &activity] {
      {
        std::lock_guard lock(mutex_);
        waiter_ = std::this_thread::get_id();
      }
      const bool reported = AwaitAttachedReports(driver, activity, kQuietMs);
      std::lock_guard lock(mutex_);
      reported_ = reported;
      looked_.notify_all();
    });
  }

  // Returns once the wait has ended, or has looked at the time as it is now
  // twice: the second look shows it went on after the first.
  void AwaitLooks() {
    std::unique_lock lock(mutex_);
    looks_ = 0;
    looked_.wait(lock, [this] { return reported_.has_value() || looks_ >= 2; });
  }

  bool Reported() {
    thread_.join();
    return *reported_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable looked_;
  std::thread::id waiter_;
  int looks_ = 0;
  std::optional<bool> reported_;
  std::thread thread_;
};

// Reports its enumeration only when told; each transfer takes the clock
// time the test gives it, and the wait looks at the clock as it ends.
class HeldBus : public test::ScriptedBus {
 public:
  explicit HeldBus(WatchedWait& clock) : clock_(clock) {}

  DWORD Bulk(kit::BusDeviceId device, std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size,
             std::uint32_t* moved, std::uint32_t timeoutMs) override {
    clock_.Advance(transferMs_);
    clock_.AwaitLooks();
    return ScriptedBus::Bulk(device, endpoint, data, size, moved, timeoutMs);
  }

  void CompleteEnumeration() { Events().EnumerationComplete(); }
  std::uint32_t transferMs_ = 0;

 private:
  DWORD Transfer() override { return KIT_SUCCESS; }

  WatchedWait& clock_;
};

struct Step {
  std::uint32_t transferMs;  // clock time of a transfer, none when 0
  std::uint32_t quietMs;     // then clock time without one
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  bool reported;  // when the enumeration completes after the steps
};

bool RunCase(const Case& test) {
  WatchedWait clock;
  clock::ScopedClock scoped(clock);
  auto inner = std::make_unique<HeldBus>(clock);
  HeldBus& bus = *inner;
  TransferActivity activity(std::move(inner));
  kit::UseBus(&activity);
  const WDU_MATCH_TABLE match{0x1234, 0, 0, 0, 0, 0, 0};
  const WDU_EVENT_TABLE events{[](WDU_DEVICE_HANDLE, WDU_DEVICE*, void*) -> BOOL { return 0; },
                               nullptr, nullptr, nullptr};
  WDU_DRIVER_HANDLE driver = nullptr;
  EXPECT_EQ(WDU_Init(&driver, &match, 1, &events, 0), KIT_SUCCESS);

  clock.Start(driver, activity);
  clock.AwaitLooks();
  for (const Step& step : test.steps) {
    if (step.transferMs) {
      bus.transferMs_ = step.transferMs;
      std::uint8_t byte = 0;
      std::uint32_t moved = 0;
      activity.Bulk(1, 0x81, &byte, 1, &moved, kTransferTimeoutMs);
    }
    clock.Advance(step.quietMs);
    clock.AwaitLooks();
  }
  bus.CompleteEnumeration();
  const bool reported = clock.Reported();
  WDU_Uninit(driver);
  kit::UseBus(nullptr);
  return reported;
}

TEST(AttachedReportsWait, LastsWhileTransfersGoOnAndEndsWhenNoneDid) {
  const std::vector<Case> cases = {
      {"transfers going on long past the quiet time",
       {{10000, 14000}, {10000, 14000}, {10000, 14000}},
       true},
      {"a quiet time just as long as allowed", {{0, kQuietMs}}, true},
      // A transfer that timed out ends a little after its own time-out; the
      // link reset and the second attempt come next.
      {"a transfer ending at its own time-out", {{kTransferTimeoutMs + 5, 14000}}, true},
      {"nothing from the start", {{0, kQuietMs + 1}}, false},
      {"nothing after the last transfer", {{10000, 14000}, {10000, kQuietMs + 1}}, false},
      {"a transfer running on past its own time-out",
       {{kTransferTimeoutMs + kQuietMs + 1, 0}},
       false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(RunCase(test), test.reported) << test.name;
  }
}

}  // namespace
}  // namespace corvane::cli
