// SPDX-License-Identifier: Apache-2.0
#include "sim/settings/plug_script.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

namespace corvane::sim {
namespace {

using Time = std::chrono::steady_clock::time_point;

Time After(std::uint32_t ms) {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

// The camera as it comes back: the same settings, without its leaving.
SimulatedCameraSetup Returning(SimulatedCameraSetup setup) {
  setup.leaveAt = LeaveAt::Never;
  setup.leaveAfterMs.reset();
  setup.arriveAfterMs.reset();
  setup.replugAfterMs.reset();
  return setup;
}

struct Step {
  SimulatedCameraSetup setup;
  std::optional<kit::BusDeviceId> unplug;  // nothing: plug `setup` in
};

// A camera that says when it pulled itself out (leave=WHAT), so that it can
// come back; everything else goes to the camera as it is.
class ReturningPeer : public kit::DevicePeer {
 public:
  ReturningPeer(std::shared_ptr<sim::VirtualCamera> camera, std::function<void()> left)
      : camera_(std::move(camera)), left_(std::move(left)) {}
  kit::DeviceInfo Descriptors() const override { return camera_->Descriptors(); }
  kit::PeerAnswer BulkOut(std::uint8_t endpoint, const std::uint8_t* data,
                          std::uint32_t size) override {
    return camera_->BulkOut(endpoint, data, size);
  }
  kit::PeerAnswer BulkIn(std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size) override {
    return camera_->BulkIn(endpoint, data, size);
  }
  kit::PeerAnswer Control(const kit::SetupPacket& setup, std::uint8_t* data) override {
    return camera_->Control(setup, data);
  }
  void SetUnplugHandler(std::function<void()> unplug) override {
    camera_->SetUnplugHandler([unplug = std::move(unplug), left = left_] {
      unplug();
      left();
    });
  }

 private:
  std::shared_ptr<sim::VirtualCamera> camera_;
  std::function<void()> left_;
};

// Each holds= file read once, by the caller: a camera plugged in later, or
// again, then cannot fail on the script's thread, where nothing reports it.
FlashContentReader ReadAtStart(const std::vector<SimulatedCameraSetup>& cameras,
                               const FlashContentReader& read) {
  auto contents = std::make_shared<std::map<std::string, std::vector<std::uint8_t>>>();
  for (const SimulatedCameraSetup& setup : cameras) {
    const auto& path = setup.flashContentPath;
    if (path && !contents->contains(*path)) contents->emplace(*path, read(*path));
  }
  return [contents](const std::string& path) { return contents->at(path); };
}

}  // namespace

class PlugScript::Timetable : public std::enable_shared_from_this<Timetable> {
 public:
  Timetable(kit::SimulatedBus& bus, FlashContentReader read) : bus_(bus), read_(std::move(read)) {}

  void Add(Time due, Step step) {
    std::lock_guard lock(mutex_);
    steps_.emplace(due, std::move(step));
    changed_ = true;
    wake_.notify_one();
  }

  // Plugs the camera in now, and plans its leaving and its coming back.
  void Plug(const SimulatedCameraSetup& setup) {
    std::shared_ptr<kit::DevicePeer> peer = MakeVirtualCamera(setup, read_);
    if (setup.replugAfterMs && !setup.leaveAfterMs) {
      std::weak_ptr<Timetable> self = weak_from_this();
      peer = std::make_shared<ReturningPeer>(
          std::static_pointer_cast<sim::VirtualCamera>(peer), [self, setup] {
            if (const auto timetable = self.lock()) {
              timetable->Add(After(*setup.replugAfterMs), {Returning(setup), std::nullopt});
            }
          });
    }
    const kit::BusDeviceId id = bus_.Plug(std::move(peer), setup.portPath);
    if (setup.leaveAfterMs) Add(After(*setup.leaveAfterMs), {setup, id});
  }

  void Run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
      changed_ = false;
      if (steps_.empty()) {
        wake_.wait(lock, stop, [this] { return changed_; });
        continue;
      }
      const Time due = steps_.begin()->first;
      if (wake_.wait_until(lock, stop, due, [this] { return changed_; })) continue;
      if (stop.stop_requested() || std::chrono::steady_clock::now() < due) continue;
      Step step = std::move(steps_.begin()->second);
      steps_.erase(steps_.begin());
      lock.unlock();
      Perform(step);
      lock.lock();
    }
  }

 private:
  void Perform(const Step& step) {
    if (!step.unplug) return Plug(step.setup);
    bus_.Unplug(*step.unplug);
    if (step.setup.replugAfterMs) {
      Add(After(*step.setup.replugAfterMs), {Returning(step.setup), std::nullopt});
    }
  }

  kit::SimulatedBus& bus_;
  FlashContentReader read_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::multimap<Time, Step> steps_;  // steps due at the same time keep their order
  bool changed_ = false;
};

PlugScript::PlugScript(kit::SimulatedBus& bus, const std::vector<SimulatedCameraSetup>& cameras,
                       const FlashContentReader& read)
    : timetable_(std::make_shared<Timetable>(bus, ReadAtStart(cameras, read))) {
  bool scripted = false;
  for (const SimulatedCameraSetup& setup : cameras) {
    if (setup.arriveAfterMs) {
      timetable_->Add(After(*setup.arriveAfterMs), {setup, std::nullopt});
    } else {
      timetable_->Plug(setup);
    }
    scripted = scripted || setup.arriveAfterMs || setup.leaveAfterMs || setup.replugAfterMs;
  }
  if (scripted) thread_ = std::jthread([this](std::stop_token stop) { timetable_->Run(stop); });
}

PlugScript::~PlugScript() = default;  // the jthread asks its thread to stop and joins it

}  // namespace corvane::sim
