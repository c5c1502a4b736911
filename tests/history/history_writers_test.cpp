// SPDX-License-Identifier: Apache-2.0
// Several processes writing one history file, and a writer killed in the
// middle of its rows. POSIX: processes started and killed by signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "history/history_store.h"
#include "history_rows.h"

namespace corvane::history::test {
namespace {

// history_writer as a child, its stdout on a pipe.
class Writer {
 public:
  // Starts the child at once. The checks are EXPECT because ASSERT returns from the function,
  // which a constructor does not allow.
  Writer(const std::string& db, const std::string& tag, long count) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // argv points into this string, so it has to live until posix_spawn has returned.
    const std::string countText = std::to_string(count);
    char* argv[] = {const_cast<char*>(HISTORY_WRITER_PATH), const_cast<char*>(db.c_str()),
                    const_cast<char*>(tag.c_str()), const_cast<char*>(countText.c_str()), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, HISTORY_WRITER_PATH, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The child now holds the write end. Were this copy left open, read would never report the end
    // of the pipe and ReadUntil would hang once the child is gone.
    close(pipeEnds[1]);
    out_ = pipeEnds[0];
  }
  ~Writer() {
    if (out_ >= 0) close(out_);
    // Wait sets pid_ to -1, so a child already waited for is not waited for again.
    if (pid_ > 0) Wait();
  }

  // The deviceNumbers reported so far, reading until there are `wanted` (or
  // the pipe closes).
  const std::vector<long>& ReadUntil(std::size_t wanted) {
    // Can return more than `wanted`, as one chunk may carry several numbers, and fewer when the
    // child ends early.
    while (reported_.size() < wanted) {
      char chunk[256];
      const ssize_t got = read(out_, chunk, sizeof chunk);
      if (got <= 0) break;
      pending_.append(chunk, std::size_t(got));
      // A chunk may end inside a number, so only whole lines are taken and the rest stays in
      // pending_. "12\n1" followed by "3\n" gives 12 and 13.
      for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
        reported_.push_back(std::stol(pending_.substr(0, end)));
        pending_.erase(0, end + 1);
      }
    }
    return reported_;
  }
  // SIGKILL cannot be caught, so the writer gets no chance to finish or clean up. Call this before
  // Wait, which sets pid_ to -1: kill takes that for every process it may signal.
  void Kill() const { kill(pid_, SIGKILL); }
  // The wait status.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  std::vector<long> reported_;
};

std::set<std::pair<std::string, long>> StoredRuns(const std::string& db) {
  std::set<std::pair<std::string, long>> runs;
  for (const RunRow& row : HistoryStore(db, HistoryStore::Opening::Existing).Find({})) {
    runs.insert({row.station, long(*row.deviceNumber)});
  }
  return runs;
}

TEST(HistoryWriters, SeveralProcessesWriteOneFileAtOnce) {
  HistoryDir dir;
  const std::string db = dir.Path("shared.db");
  constexpr long kRows = 60;
  std::vector<std::unique_ptr<Writer>> writers;
  const std::vector<std::string> tags = {"a", "b", "c", "d"};
  // All four are started before the first is read, so that their writes can overlap. The 60 short
  // lines of each fit in its pipe, so a writer does not block while another is being read.
  for (const std::string& tag : tags) writers.push_back(std::make_unique<Writer>(db, tag, kRows));
  for (auto& writer : writers) {
    EXPECT_EQ(writer->ReadUntil(kRows).size(), std::size_t(kRows));
    const int status = writer->Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::set<std::pair<std::string, long>> expected;
  for (const std::string& tag : tags) {
    for (long i = 0; i < kRows; ++i) expected.insert({tag, i});
  }
  EXPECT_EQ(StoredRuns(db), expected);
}

TEST(HistoryWriters, AWriterKilledAnywhereLeavesEveryCommittedRowAndASoundFile) {
  HistoryDir dir;
  const std::string db = dir.Path("killed.db");
  const unsigned seed = std::random_device{}();
  // The seed is shown with a failure, so that the same draws can be repeated.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::set<std::pair<std::string, long>> reported;
  // Every round uses the same file, so each writer after the first opens what a killed one left
  // behind.
  for (int round = 0; round < 20; ++round) {
    const std::string tag = "round" + std::to_string(round);
    // Far more rows than are waited for, so that the writer is still at work when the kill comes.
    Writer writer(db, tag, 1'000'000);
    const std::size_t wanted = std::uniform_int_distribution<std::size_t>(1, 40)(random);
    for (long i : writer.ReadUntil(wanted)) reported.insert({tag, i});
    // A few more rows may commit between the last report read and the kill.
    writer.Kill();
    // Death by signal shows that the writer had not ended by itself before the kill.
    EXPECT_TRUE(WIFSIGNALED(writer.Wait()));
  }
  Database database(db, false);
  Statement check(database, "PRAGMA integrity_check");
  ASSERT_TRUE(check.Step());
  // SQLite answers with the single row "ok" when it finds nothing wrong.
  EXPECT_EQ(check.Text(0), "ok");
  const std::set<std::pair<std::string, long>> stored = StoredRuns(db);
  // Only this direction is checked: a row committed but not yet reported at the kill is allowed in
  // the file.
  for (const auto& run : reported)
    EXPECT_TRUE(stored.contains(run)) << run.first << " " << run.second;
  // Every run is whole: its phases came with it.
  for (const RunRow& row : HistoryStore(db, HistoryStore::Opening::Existing).Find({})) {
    // SampleRun gives each run two phases. Fewer would mean that a run could be committed without
    // them.
    EXPECT_EQ(row.phasesMs.size(), 2u);
  }
}

}  // namespace
}  // namespace corvane::history::test
