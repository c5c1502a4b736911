// SPDX-License-Identifier: Apache-2.0
// The history's filters and summary over a file of known runs.
#include <gtest/gtest.h>

#include <vector>

#include "history/history_store.h"
#include "history/run_summary.h"
#include "history_rows.h"

namespace corvane::history::test {
namespace {

// Stores eight known runs in a history file of the test's own, reads them back through filters and
// checks the rows found and the numbers summed up from them. SetUp writes the rows before each
// test body, and Find opens the file anew for each query, so results come from the file and not
// from the store that wrote them. Queries name their expected runs by index into the fixture,
// which Rows turns back into whole rows. The order, spacing and outcomes of the fixture are
// therefore part of both tests: inserting or moving a run shifts the indices and the summary's
// numbers.
std::vector<RunRow> FixtureRows() {
  std::vector<RunRow> rows = {
      SampleRun(kMorningMs, 6410, "1-1", "verified"),
      SampleRun(kMorningMs + 10 * kMinuteMs, 6411, "1-2", "failed", "verification-failed"),
      SampleRun(kMorningMs + 20 * kMinuteMs, 6411, "1-2", "verified"),
      SampleRun(kMorningMs + 30 * kMinuteMs, 6412, "1-1", "skipped", "incompatible-camera"),
      SampleRun(kMorningMs + 40 * kMinuteMs, std::nullopt, "1-3", "failed",
                "cannot-contact-camera"),
      SampleRun(kMorningMs + kDayMs, 6410, "1-1", "verified"),
      SampleRun(kMorningMs + kDayMs + 10 * kMinuteMs, 6413, "1-2", "stopped", "stopped"),
      SampleRun(kMorningMs + kDayMs + 20 * kMinuteMs, 6413, "1-2", "current"),
  };
  // A verified run that is no flash: it must count among the outcomes but not as a flash attempt,
  // nor in the cameras per hour.
  rows[5].command = "verify";
  // Rows 5 to 7 are the second day's. They differ from the first five in both file name and hash,
  // so a query by either picks the same runs.
  for (std::size_t i = 5; i < rows.size(); ++i) {
    rows[i].imageFile = "fw-b.bin";
    rows[i].imageSha256 = "bbbb2222" + std::string(56, 'f');
  }
  return rows;
}

class HistoryQuery : public testing::Test {
 protected:
  void SetUp() override {
    // Written one by one and in a batch, so that both ways of writing are read back.
    HistoryStore store(dir_.Path("station.db"), HistoryStore::Opening::Create);
    // Row 0 goes through Add, the other seven through AddAll.
    store.Add(rows_[0]);
    store.AddAll({rows_.begin() + 1, rows_.end()});
  }
  // Opening::Existing makes a missing file throw, where creating one would pass for a query that
  // found nothing.
  std::vector<RunRow> Find(const RunFilter& filter) {
    return HistoryStore(dir_.Path("station.db"), HistoryStore::Opening::Existing).Find(filter);
  }
  // Keeps the order of the indices, and the vectors are compared in order, so a case lists its
  // runs as Find returns them: oldest first, even with `last`.
  std::vector<RunRow> Rows(const std::vector<std::size_t>& indices) const {
    std::vector<RunRow> rows;
    for (std::size_t i : indices) rows.push_back(rows_[i]);
    return rows;
  }

  HistoryDir dir_;
  std::vector<RunRow> rows_ = FixtureRows();
};

struct QueryCase {
  const char* name;
  RunFilter filter;
  // Indices into rows_.
  std::vector<std::size_t> expected;
};

TEST_F(HistoryQuery, EachFilterAndTheirCombinationsTakeTheirRuns) {
  // Times in the cases fall exactly on run starts to pin the bounds: row 5 starts at the `since`
  // of its case and is taken, row 3 starts at the `until` of its case and is not. "port and last"
  // shows that `last` counts after the other filters: port 1-1 has rows 0, 3 and 5, so row 5 is
  // left, while the last run of all, row 7, is on another port.
  const QueryCase cases[] = {
      {"everything", {}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"one camera", {.deviceNumber = 6411}, {1, 2}},
      {"a camera never seen", {.deviceNumber = 1}, {}},
      {"one port", {.portPath = "1-2"}, {1, 2, 6, 7}},
      {"image by name", {.image = "fw-b.bin"}, {5, 6, 7}},
      {"image by path", {.image = "/srv/images/fw-b.bin"}, {5, 6, 7}},
      {"image by SHA-256 prefix, any case", {.image = "AAAA11"}, {0, 1, 2, 3, 4}},
      {"image by whole SHA-256", {.image = "bbbb2222" + std::string(56, 'f')}, {5, 6, 7}},
      {"a prefix of no image", {.image = "abc"}, {}},
      {"since, inclusive", {.sinceMs = kMorningMs + kDayMs}, {5, 6, 7}},
      {"until, exclusive", {.untilMs = kMorningMs + 30 * kMinuteMs}, {0, 1, 2}},
      {"since and until",
       {.sinceMs = kMorningMs + 10 * kMinuteMs, .untilMs = kMorningMs + 40 * kMinuteMs},
       {1, 2, 3}},
      {"one outcome", {.outcome = "failed"}, {1, 4}},
      {"the last two", {.last = 2}, {6, 7}},
      {"camera and outcome", {.deviceNumber = 6411, .outcome = "verified"}, {2}},
      {"port and last", {.portPath = "1-1", .last = 1}, {5}},
      {"port, image and since",
       {.portPath = "1-2", .image = "fw-a.bin", .sinceMs = kMorningMs + 15 * kMinuteMs},
       {2}},
  };
  for (const QueryCase& query : cases) {
    SCOPED_TRACE(query.name);
    EXPECT_EQ(Find(query.filter), Rows(query.expected));
  }
}

TEST_F(HistoryQuery, SummaryCountsTheRunsTheFilterTakes) {
  const RunSummary all = Summarize(Find({}));
  EXPECT_EQ(all.runs, 8u);
  const std::map<std::string, std::size_t> outcomes = {
      {"verified", 3}, {"failed", 2}, {"skipped", 1}, {"stopped", 1}, {"current", 1}};
  EXPECT_EQ(all.outcomes, outcomes);
  // Flash attempts by camera: 6410 verified first, 6411 failed first, 6413
  // stopped; the silent device has no deviceNumber, 6412 was skipped.
  EXPECT_EQ(all.attemptedCameras, 3u);
  // Camera 6411 was verified only at its second attempt, row 2, which does not make it a first
  // pass.
  EXPECT_EQ(all.firstPassCameras, 1u);
  ASSERT_TRUE(all.firstPassYield);
  EXPECT_DOUBLE_EQ(*all.firstPassYield, 1.0 / 3.0);
  // Only runs with the outcome "failed" count here. The skipped and the stopped run carry a
  // failure text too, and both stay out.
  const std::map<std::string, std::size_t> byKind = {{"cannot-contact-camera", 1},
                                                     {"verification-failed", 1}};
  EXPECT_EQ(all.failuresByKind, byKind);
  // The device without a deviceNumber still counts, under its port 1-3.
  const std::map<std::string, std::size_t> byPort = {{"1-2", 1}, {"1-3", 1}};
  EXPECT_EQ(all.failuresByPort, byPort);
  // Two verified flash runs (the third verified run is a verify) over the
  // span from the first start to the last end.
  const double allHours = double(kDayMs + 21 * kMinuteMs) / 3'600'000.0;
  ASSERT_TRUE(all.camerasPerHour);
  // The last run starts a day and 20 minutes after the first and lasts one minute, so the span is
  // 24.35 hours and the rate about 0.082.
  EXPECT_DOUBLE_EQ(*all.camerasPerHour, 2.0 / allHours);

  const RunSummary secondDay = Summarize(Find({.sinceMs = kMorningMs + kDayMs}));
  EXPECT_EQ(secondDay.runs, 3u);
  EXPECT_EQ(secondDay.attemptedCameras, 1u);
  ASSERT_TRUE(secondDay.firstPassYield);
  // Camera 6413's first attempt was stopped, so the yield is a real 0 of 1, unlike the absent
  // yield of a summary without attempts.
  EXPECT_EQ(*secondDay.firstPassYield, 0.0);
  ASSERT_TRUE(secondDay.camerasPerHour);
  // There is a span but no verified flash in it: row 5 is a verify and row 7 was already current.
  EXPECT_EQ(*secondDay.camerasPerHour, 0.0);
  EXPECT_TRUE(secondDay.failuresByKind.empty());

  const RunSummary none = Summarize(Find({.deviceNumber = 1}));
  EXPECT_EQ(none.runs, 0u);
  // With no runs there is nothing to divide by, so yield and rate are absent and not zero.
  EXPECT_FALSE(none.firstPassYield);
  EXPECT_FALSE(none.camerasPerHour);
}

}  // namespace
}  // namespace corvane::history::test
