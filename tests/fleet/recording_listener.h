// SPDX-License-Identifier: Apache-2.0
#pragma once
// Keeps what the runs tell, from every thread, for the test to wait on and
// look at; `onStage` lets a test act on a camera's own thread as it reaches
// a stage.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "fleet/run_listener.h"

namespace corvane::fleet::testing {

class RecordingListener : public RunListener {
 public:
  struct Told {
    std::vector<std::uint32_t> started;  // deviceNumbers, in order
    std::vector<RunRecord> ended;
    std::vector<std::pair<std::uint32_t, FlashStage>> stages;
    std::vector<SilentDevice> silent;
    std::vector<int> stopped;
  };

  void RunStarted(const RunRecord& record) override {
    Note([&](Told& told) { told.started.push_back(record.deviceNumber); });
  }
  void StageReached(std::uint32_t deviceNumber, FlashStage stage) override {
    Note([&](Told& told) { told.stages.emplace_back(deviceNumber, stage); });
    if (onStage) onStage(deviceNumber, stage);
  }
  void RunEnded(const RunRecord& record) override {
    Note([&](Told& told) { told.ended.push_back(record); });
  }
  void SilentDeviceFound(const SilentDevice& device) override {
    Note([&](Told& told) { told.silent.push_back(device); });
  }
  void StationStopped(int cause) override {
    Note([&](Told& told) { told.stopped.push_back(cause); });
  }

  // Waits until `done` holds of what was told; false when it did not in 10 s.
  bool AwaitUntil(const std::function<bool(const Told&)>& done) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return done(told_); });
  }
  bool AwaitEnded(std::size_t runs) {
    return AwaitUntil([runs](const Told& told) { return told.ended.size() >= runs; });
  }
  Told Snapshot() {
    std::lock_guard lock(mutex_);
    return told_;
  }

  std::function<void(std::uint32_t, FlashStage)> onStage;

 private:
  void Note(const std::function<void(Told&)>& change) {
    {
      std::lock_guard lock(mutex_);
      change(told_);
    }
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  Told told_;
};

}  // namespace corvane::fleet::testing
