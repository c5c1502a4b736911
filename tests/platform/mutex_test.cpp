// SPDX-License-Identifier: Apache-2.0
#include "platform/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace corvane {
namespace {

// Long enough for a started thread to reach its Lock() call.
constexpr auto kSettle = std::chrono::milliseconds(30);

// Tries to take the mutex on a thread of its own and keeps it until Release.
class Contender {
 public:
  // thread_ runs the whole lock, wait and unlock cycle, while the constructor blocks until that
  // thread is running and has had kSettle to reach Lock(). A slow thread can hide a wrongly free
  // mutex but cannot fail a correct one.
  explicit Contender(Mutex& mutex)
      : thread_([this, &mutex] {
          started_ = true;
          obtained_ = mutex.Lock();
          // Set after obtained_, so a caller that has seen acquired_ reads the final result of
          // Lock().
          acquired_ = true;
          while (!release_) std::this_thread::yield();
          // A failed Lock() leaves nothing to unlock.
          if (obtained_) mutex.Unlock();
        }) {
    while (!started_) std::this_thread::yield();
    std::this_thread::sleep_for(kSettle);
  }
  // Joining waits for Lock() to return, so a holder must let go of the mutex before this runs.
  ~Contender() {
    release_ = true;
    thread_.join();
  }
  bool acquired() const { return acquired_; }
  bool obtained() const { return obtained_; }
  void WaitAcquired() const {
    while (!acquired_) std::this_thread::yield();
  }

 private:
  std::atomic<bool> started_{false};
  std::atomic<bool> acquired_{false};
  std::atomic<bool> obtained_{false};
  std::atomic<bool> release_{false};
  // Declared last because members are initialised in order: the thread uses the flags above at
  // once.
  std::thread thread_;
};

TEST(MutexTest, OwnerTakesItAgainAndOthersWaitForTheLastUnlock) {
  Mutex mutex;
  ASSERT_TRUE(mutex.Lock());
  ASSERT_TRUE(mutex.Lock());

  Contender other(mutex);
  EXPECT_FALSE(other.acquired());
  mutex.Unlock();
  std::this_thread::sleep_for(kSettle);
  EXPECT_FALSE(other.acquired()) << "one unlock of two must not hand the mutex over";

  mutex.Unlock();
  other.WaitAcquired();
  EXPECT_TRUE(other.obtained());
}

TEST(MutexTest, OwnerDyingMakesOneLockFailAndLeavesTheMutexUsable) {
  // Depth 2 shows that a nested hold left by a dead thread still costs one failed Lock(), not two.
  for (int depth : {1, 2}) {
    Mutex mutex;
    std::thread owner([&] {
      for (int i = 0; i < depth; ++i) ASSERT_TRUE(mutex.Lock());
    });
    owner.join();

    EXPECT_FALSE(mutex.Lock()) << "depth " << depth;
    ASSERT_TRUE(mutex.Lock()) << "depth " << depth;
    mutex.Unlock();

    Contender other(mutex);
    other.WaitAcquired();
    EXPECT_TRUE(other.obtained()) << "depth " << depth;
  }
}

TEST(MutexHoldTest, HoldsForTheScopeAndReportsAnAbandonedMutex) {
  Mutex mutex;
  std::optional<MutexHold> scope;
  scope.emplace(mutex);
  EXPECT_TRUE(scope->obtained());
  {
    Contender other(mutex);
    EXPECT_FALSE(other.acquired());
    // Must come before WaitAcquired, which would otherwise spin forever.
    scope.reset();
    other.WaitAcquired();
    EXPECT_TRUE(other.obtained());
  }

  std::thread owner([&] { ASSERT_TRUE(mutex.Lock()); });
  owner.join();
  {
    // This hold uses up the single failure, so the next one obtains the mutex.
    MutexHold hold(mutex);
    EXPECT_FALSE(hold.obtained());
  }
  MutexHold hold(mutex);
  EXPECT_TRUE(hold.obtained());
}

}  // namespace
}  // namespace corvane
