// SPDX-License-Identifier: Apache-2.0
// flash --all's set of runs recorded around a front end's own views: each
// camera's record comes whole before its view hears that the run ended, and
// its view still sees every stage.
#include "fleet/recorded_cameras.h"

#include <gtest/gtest.h>

#include <mutex>

#include "image/image_builder.h"
#include "recording_listener.h"
#include "station_rig.h"
#include "temp_dir.h"

namespace corvane::fleet::testing {
namespace {

// What the front end's views heard, in order: "stage N", "ended N",
// and the listener's "record N".
class Journal {
 public:
  void Add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

class JournalView : public FlashView {
 public:
  JournalView(Journal& journal, std::uint32_t camera) : journal_(journal), camera_(camera) {}
  RequestOrFailure ReadRequest() override { return {}; }
  void ShowStage(FlashStage stage) override {
    if (stage == FlashStage::Verified) journal_.Add("verified " + std::to_string(camera_));
  }
  void ClearStatus() override {}
  void SetProgress(FlashProgress) override {}
  void ShowFailure(FlashFailure, const std::string&) override {}
  void ShowSuccess(const std::string&, const std::string&) override {}

 private:
  Journal& journal_;
  std::uint32_t camera_;
};

class JournalViews : public CameraViews {
 public:
  explicit JournalViews(Journal& journal)
      : journal_(journal), views_{{1, {journal, 1}}, {2, {journal, 2}}} {}
  FlashView& ViewFor(std::uint32_t camera) override { return views_.at(camera); }
  void Ended(std::uint32_t camera, const FlashOutcome&) override {
    journal_.Add("ended " + std::to_string(camera));
  }

 private:
  Journal& journal_;
  std::map<std::uint32_t, JournalView> views_;
};

class JournalListener : public RecordingListener {
 public:
  explicit JournalListener(Journal& journal) : journal_(journal) {}
  void RunEnded(const RunRecord& record) override {
    journal_.Add("record " + std::to_string(record.deviceNumber));
    RecordingListener::RunEnded(record);
  }

 private:
  Journal& journal_;
};

TEST(RecordedCameras, TellsEachRecordBeforeTheViewHearsTheEnd) {
  StationRig rig;
  rig.Plug(2, 1);
  rig.Plug(1, 2);
  rig.AwaitCameras(2);
  corvane::testing::TempDir dir;
  const std::string path =
      dir.Write("image.bin", *BuildImage(2, std::vector<std::uint8_t>(900, 3)));
  Journal journal;
  JournalViews views(journal);
  JournalListener listener(journal);
  JournalView imageView(journal, 0);
  RecordedCameras recorded(views, listener, {1, 2}, FileFacts(path), true);
  EXPECT_EQ(listener.Snapshot().started, (std::vector<std::uint32_t>{1, 2}));

  const CamerasOutcome outcome = FlashCameras(imageView, path, {1, 2}, recorded, Rewrite::Always);
  ASSERT_TRUE(outcome.image.succeeded());
  const std::vector<std::string> lines = journal.Lines();
  const auto at = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  EXPECT_LT(at("verified 1"), at("record 1"));
  EXPECT_LT(at("record 1"), at("ended 1"));
  EXPECT_LT(at("record 2"), at("ended 2"));
  std::map<std::uint32_t, RunRecord> records;
  for (const RunRecord& record : listener.Snapshot().ended) records[record.deviceNumber] = record;
  EXPECT_EQ(records.at(1).ending, RunEnding::Verified);
  EXPECT_EQ(records.at(2).ending, RunEnding::Skipped);
  EXPECT_EQ(records.at(1).image.fileName, path);
  EXPECT_EQ(records.at(1).image.length, FileFacts(path).length);
  EXPECT_TRUE(records.at(1).cameraInfo.has_value());
}

}  // namespace
}  // namespace corvane::fleet::testing
