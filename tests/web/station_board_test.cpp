// SPDX-License-Identifier: Apache-2.0
// The page's board kept from the station's events: slots by port path (the
// given ones first, empty until used), a new run on the same tile, the
// counts and first-pass yield, and the last verdicts newest first.
#include <gtest/gtest.h>

#include "web/station_board.h"

namespace corvane::web::test {
namespace {

using nlohmann::json;

// Feeds a StationBoard hand-made JSON events and checks the JSON snapshot it gives back. Tagged
// adds the device number and port path that tie an event to a camera and its tile, and Result
// builds a camera's verdict on top of it. The fixture passes the time in with each call as seconds
// after start_, so half an hour's rate is tested without waiting.
json Tagged(json event, std::uint32_t deviceNumber, const std::string& port) {
  event["deviceNumber"] = deviceNumber;
  event["portPath"] = port;
  return event;
}

// Only "failed" gets a nonzero exit code and a message of its own; other outcomes, "skipped" among
// them, exit with 0 and repeat the outcome as the message.
json Result(std::uint32_t deviceNumber, const std::string& port, const std::string& outcome) {
  return Tagged({{"event", "result"},
                 {"outcome", outcome},
                 {"exitCode", outcome == "failed" ? 76 : 0},
                 {"message", outcome == "failed" ? "the camera left the bus" : outcome}},
                deviceNumber, port);
}

class StationBoardTest : public testing::Test {
 protected:
  void Apply(const json& event, int atSecond = 0) {
    board_.Apply(event, start_ + std::chrono::seconds(atSecond));
  }
  json Snapshot(int atSecond = 0) const {
    return board_.Snapshot(start_ + std::chrono::seconds(atSecond));
  }
  // Gives JSON null for a port without a tile. The snapshot is kept in a local, since the loop
  // refers into it.
  json Slot(const std::string& port) const {
    const json snapshot = Snapshot();
    for (const json& slot : snapshot["slots"]) {
      if (slot["portPath"] == port) return slot;
    }
    return nullptr;
  }

  // Declared before the board, whose initializer reads it.
  Clock::time_point start_ = Clock::now();
  // The ports are given out of sorted order, so that keeping their order differs from sorting
  // them.
  StationBoard board_{PageImage{"image.bin", 4096, "0123456789abcdef"}, {"1-2", "1-1"}, start_};
};

TEST_F(StationBoardTest, KeepsTheGivenSlotsInOrderAndAddsOthersAsTheyCome) {
  Apply(Tagged({{"event", "stage"}, {"stage", "contacting"}}, 5, "1-5"));
  const json slots = Snapshot()["slots"];
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0]["portPath"], "1-2");
  EXPECT_TRUE(slots[0]["camera"].is_null()) << "a given port with no camera yet is empty";
  EXPECT_EQ(slots[1]["portPath"], "1-1");
  EXPECT_EQ(slots[2]["portPath"], "1-5");
  EXPECT_EQ(slots[2]["camera"]["deviceNumber"], 5);
}

TEST_F(StationBoardTest, FollowsARunAndStartsANewOneOnTheSameTile) {
  Apply(Tagged({{"event", "camera"}, {"cameraInfo", "IR-CAM QMA1024"}}, 3, "1-1"));
  Apply(Tagged({{"event", "stage"}, {"stage", "programming"}}, 3, "1-1"));
  Apply(Tagged({{"event", "progress"}, {"percent", 45}, {"phase", "programming"}}, 3, "1-1"));
  EXPECT_EQ(Slot("1-1")["stage"], "programming");
  EXPECT_EQ(Slot("1-1")["percent"], 45);
  EXPECT_EQ(Slot("1-1")["camera"]["cameraInfo"], "IR-CAM QMA1024");

  Apply(Result(3, "1-1", "failed"));
  EXPECT_EQ(Slot("1-1")["verdict"]["outcome"], "failed");
  EXPECT_EQ(Slot("1-1")["verdict"]["message"], "the camera left the bus");

  // Plugged in again: the same tile, a fresh run.
  Apply(Tagged({{"event", "stage"}, {"stage", "contacting"}}, 3, "1-1"));
  EXPECT_TRUE(Slot("1-1")["verdict"].is_null());
  EXPECT_EQ(Slot("1-1")["percent"], 0);
  EXPECT_EQ(Slot("1-1")["camera"]["cameraInfo"], "");
}

TEST_F(StationBoardTest, CountsVerdictsRateAndFirstPassYield) {
  Apply({{"event", "started"}, {"family", 2}});
  Apply(Result(1, "1-1", "verified"));
  Apply(Result(2, "1-2", "failed"));
  Apply(Result(2, "1-2", "verified"));  // passed on its second run only
  Apply(Result(3, "1-3", "skipped"));
  // This event has a port but no device number. It counts as a failure and gives its tile a
  // verdict, yet stays out of the first-pass yield.
  Apply({{"event", "silent-device"},
         {"portPath", "1-4"},
         {"problem", "no answer to identity request"},
         {"cause", "the camera did not answer in time"},
         {"outcome", "failed"},
         {"exitCode", 76}});
  const json snapshot = Snapshot(1800);
  const json counts = snapshot["counts"];
  EXPECT_EQ(counts["verified"], 2);
  // Camera 2's first run and the silent device; a later pass does not take the earlier failure
  // back.
  EXPECT_EQ(counts["failed"], 2);
  EXPECT_EQ(counts["skipped"], 1);
  // The 2 verified and 2 failed make 4 in 1800 s, so 8 an hour; the skipped camera is left out.
  EXPECT_EQ(counts["camerasPerHour"], 8) << "4 flashed in half an hour";
  EXPECT_TRUE(Snapshot(30)["counts"]["camerasPerHour"].is_null()) << "not after half a minute";
  // Camera 1 passed at once and camera 2 did not, which gives 1 of 2; the skipped camera 3 is not
  // in the divisor.
  EXPECT_DOUBLE_EQ(counts["firstPassYield"].get<double>(), 0.5) << "camera 1 of cameras 1 and 2";
  // The family comes from the "started" event, as the board was built without one.
  EXPECT_EQ(snapshot["image"]["family"], 2);
  EXPECT_EQ(snapshot["image"]["sha256"], "0123456789ab");
  // The silent device came last, so it is at the front; its message joins the problem and the
  // cause with a colon.
  EXPECT_EQ(snapshot["verdicts"][0]["message"],
            "no answer to identity request: the camera did not answer in time");
  EXPECT_EQ(Slot("1-4")["verdict"]["outcome"], "failed");
}

TEST_F(StationBoardTest, KeepsTheLastFiftyVerdictsNewestFirst) {
  for (std::uint32_t number = 1; number <= 60; ++number) Apply(Result(number, "1-1", "verified"));
  const json verdicts = Snapshot()["verdicts"];
  ASSERT_EQ(verdicts.size(), StationBoard::kRecentVerdicts);
  EXPECT_EQ(verdicts.front()["deviceNumber"], 60);
  // Of 60 verdicts the 50 newest stay, numbers 60 down to 11. The count below still has all 60, so
  // it is not taken from the list.
  EXPECT_EQ(verdicts.back()["deviceNumber"], 11);
  EXPECT_EQ(Snapshot()["counts"]["verified"], 60);
}

TEST_F(StationBoardTest, TellsTheStationStopped) {
  EXPECT_EQ(Snapshot()["state"], "running");
  Apply({{"event", "stopped"}, {"signal", "SIGINT"}, {"exitCode", 130}});
  EXPECT_EQ(Snapshot()["state"], "stopped");
}

TEST_F(StationBoardTest, TellsTheRunOfAllCamerasFinished) {
  struct Case {
    const char* what;
    json last;
  };
  // The second case is a result without device number or port path: it speaks for the image, not
  // for one camera, and so ends the run.
  const std::vector<Case> cases = {
      {"the summary", {{"event", "summary"}, {"exitCode", 0}, {"cameras", json::array()}}},
      {"the image's result", {{"event", "result"}, {"outcome", "failed"}, {"exitCode", 65}}},
  };
  for (const Case& test : cases) {
    // A new board for each case, so that the state starts at "running" again.
    StationBoard board({"image.bin", 100, ""}, {}, start_);
    board.Apply(Result(1, "1-1", "verified"), start_);
    EXPECT_EQ(board.Snapshot(start_)["state"], "running") << "a camera's result ends nothing";
    board.Apply(test.last, start_);
    EXPECT_EQ(board.Snapshot(start_)["state"], "finished") << test.what;
  }
}

}  // namespace
}  // namespace corvane::web::test
