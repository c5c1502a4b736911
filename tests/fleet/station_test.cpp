// SPDX-License-Identifier: Apache-2.0
// The station over virtual cameras, told through its listeners: a camera is
// flashed once per plugging in, others are left alone or named, the runs
// overlap, and a stop ends the run under way.
#include "fleet/station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

#include "fleet/run_fan_out.h"
#include "image/image_builder.h"
#include "recording_listener.h"
#include "station_rig.h"

namespace corvane::fleet::testing {
namespace {

constexpr std::int32_t kFamily = 2;
// No message of the kit's or the station's: only wakes the station.
constexpr notify::Message kWake{0x7fff, 0, 0};

CheckedImage ImageOfFamily(std::int32_t family) {
  const std::vector<std::uint8_t> bytes = *BuildImage(family, std::vector<std::uint8_t>(3000, 7));
  CheckedImage checked;
  checked.image.length = static_cast<std::uint32_t>(bytes.size());
  checked.image.bytes = AllocateBuffer(checked.image.length);
  std::memcpy(checked.image.bytes.get(), bytes.data(), bytes.size());
  checked.family = family;
  return checked;
}

// A station serving every port but 1-9, on a thread of its own.
class StationTest : public ::testing::Test {
 protected:
  void Serve(RunListener& listener) {
    StationSetting setting{[](const std::string& port) { return port != "1-9"; },
                           ImageFacts{3, "abc", "image.bin"}, false};
    station_ = std::make_unique<Station>(rig, image_, listener, std::move(setting));
    server_ = std::thread([this] { cause_ = station_->Serve(); });
  }
  // The stop's cause, as Serve returned it.
  int Stop() {
    StopRequest::Ask(SIGTERM);
    rig.Post(kWake);
    server_.join();
    return cause_;
  }
  void TearDown() override {
    if (server_.joinable()) Stop();
  }

  static int RunsOf(const RecordingListener::Told& told, std::uint32_t camera) {
    return static_cast<int>(
        std::count_if(told.ended.begin(), told.ended.end(),
                      [camera](const RunRecord& r) { return r.deviceNumber == camera; }));
  }

  StationRig rig;
  // Outlive the station, which tells them of its stop.
  RecordingListener listener;
  RecordingListener second;
  RunFanOut both;

 private:
  CheckedImage image_ = ImageOfFamily(kFamily);
  std::unique_ptr<Station> station_;
  std::thread server_;
  int cause_ = 0;
};

// Staying attached after its run is no reason to flash it again; leaving
// and coming back is a new run. Every listener of a fan-out hears it all.
TEST_F(StationTest, FlashesACameraOncePerPluggingIn) {
  RecordingListener& first = listener;
  both.Add(first);
  both.Add(second);
  const kit::BusDeviceId plugged = rig.Plug(kFamily, 7);
  rig.AwaitCameras(1);
  Serve(both);
  ASSERT_TRUE(first.AwaitEnded(1));
  rig.Plug(kFamily, 9, "1-9");  // another station's: never started
  rig.Plug(kFamily, 8);
  ASSERT_TRUE(first.AwaitEnded(2));
  rig.Unplug(plugged);
  rig.Plug(kFamily, 7);
  ASSERT_TRUE(first.AwaitEnded(3));
  Stop();

  const auto told = first.Snapshot();
  EXPECT_EQ(told.started, (std::vector<std::uint32_t>{7, 8, 7}));
  EXPECT_EQ(RunsOf(told, 7), 2);
  for (const RunRecord& record : told.ended) {
    EXPECT_EQ(record.ending, RunEnding::Verified);
    EXPECT_EQ(record.image.sha256, "abc");
    EXPECT_FALSE(record.portPath.empty());
    EXPECT_LE(record.start, record.end);
    ASSERT_FALSE(record.stages.empty());
    EXPECT_EQ(record.stages.back().stage, FlashStage::Verified);
  }
  const auto heard = second.Snapshot();
  EXPECT_EQ(heard.started, told.started);
  EXPECT_EQ(heard.stages, told.stages);
  EXPECT_EQ(heard.stopped, std::vector<int>{SIGTERM});
}

TEST_F(StationTest, LeavesACameraOfAnotherFamilyAlone) {
  rig.Plug(kFamily - 1, 5);
  rig.AwaitCameras(1);
  Serve(listener);
  ASSERT_TRUE(listener.AwaitEnded(1));
  const RunRecord record = listener.Snapshot().ended.front();
  EXPECT_EQ(record.ending, RunEnding::Skipped);
  EXPECT_EQ(record.outcome.failure, FlashFailure::IncompatibleCamera);
}

// Each named once, however often the station looks again.
TEST_F(StationTest, NamesEachDeviceThatDidNotAnswerOnce) {
  Serve(listener);
  sim::CameraSettings mute = sim::SettingsForFamily(kFamily, 4);
  mute.stepSize = 0;
  for (const char* port : {"1-4", "1-5"}) {
    rig.Plug(mute, port);
    ASSERT_TRUE(listener.AwaitUntil([port](const auto& told) {
      return !told.silent.empty() && told.silent.back().portPath == port;
    }));
  }
  rig.Plug(kFamily, 6);
  ASSERT_TRUE(listener.AwaitEnded(1));
  const auto told = listener.Snapshot();
  ASSERT_EQ(told.silent.size(), 2u);
  EXPECT_EQ(told.silent.front().portPath, "1-4");
  EXPECT_EQ(told.started, std::vector<std::uint32_t>{6});
}

// Each camera waits in its programming for the other to get there: the
// runs can only both end when they run at the same time.
TEST_F(StationTest, FlashesTheCamerasAtTheSameTime) {
  std::atomic<int> met{0};
  listener.onStage = [this, &met](std::uint32_t, FlashStage stage) {
    if (stage != FlashStage::Programming) return;
    met += listener.AwaitUntil([](const auto& told) {
      return std::count_if(told.stages.begin(), told.stages.end(), [](const auto& reached) {
               return reached.second == FlashStage::Programming;
             }) == 2;
    });
  };
  rig.Plug(kFamily, 1);
  rig.Plug(kFamily, 2);
  rig.AwaitCameras(2);
  Serve(listener);
  ASSERT_TRUE(listener.AwaitEnded(2));
  EXPECT_EQ(met, 2);
  for (const RunRecord& record : listener.Snapshot().ended) {
    EXPECT_EQ(record.ending, RunEnding::Verified) << record.deviceNumber;
  }
}

// Asked while the camera is written, the stop refuses the run's next
// transfer; the station ends once the run has.
TEST_F(StationTest, AStopEndsTheRunUnderWayAsStopped) {
  listener.onStage = [](std::uint32_t, FlashStage stage) {
    if (stage == FlashStage::Downloading) StopRequest::Ask(SIGINT);
  };
  rig.Plug(kFamily, 3);
  rig.AwaitCameras(1);
  Serve(listener);
  ASSERT_TRUE(listener.AwaitUntil([](const auto& told) { return !told.stopped.empty(); }));
  EXPECT_EQ(Stop(), SIGINT);
  const auto told = listener.Snapshot();
  ASSERT_EQ(told.ended.size(), 1u);
  EXPECT_EQ(told.ended.front().ending, RunEnding::Stopped);
  EXPECT_EQ(told.ended.front().stopCause, SIGINT);
  EXPECT_EQ(told.ended.front().stoppedIn, FlashStage::Downloading);
  EXPECT_EQ(told.stopped, std::vector<int>{SIGINT});
}

}  // namespace
}  // namespace corvane::fleet::testing
