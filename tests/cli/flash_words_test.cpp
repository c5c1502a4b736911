// SPDX-License-Identifier: Apache-2.0
// The command line's words for every failure kind and every stage, over the
// whole of each enumeration: none falls back to a window text, and every
// failure tells the technician what to do next.
#include "cli/words/flash_words.h"

#include <gtest/gtest.h>

#include <set>

#include "cli/views/flash_json.h"
#include "flash/flash_messages.h"

namespace corvane::cli {
namespace {

// Every kind after None, up to the first value that has no name.
std::vector<FlashFailure> FailureKinds() {
  std::vector<FlashFailure> kinds;
  // The enumeration is walked by its names, so a new kind joins the tests as soon as FailureName
  // knows it. A value without a name in the middle would end the walk early, which is why the
  // first test checks that the last kind found is Stopped.
  for (int value = 1; FailureName(static_cast<FlashFailure>(value)) != "unknown"; ++value) {
    kinds.push_back(static_cast<FlashFailure>(value));
  }
  return kinds;
}

// Gathers the texts that the command line must not reuse: the success message and caption, every
// stage text, and the failure messages.
std::vector<std::string> WindowTexts() {
  std::vector<std::string> texts = {std::string(kSuccessMessage), std::string(kSuccessCaption)};
  // The stages are counted from 0 up to Verified, so Verified has to stay the last of them. A
  // stage added after it would not be looked at.
  for (int value = 0; value <= static_cast<int>(FlashStage::Verified); ++value) {
    texts.emplace_back(StageText(static_cast<FlashStage>(value)));
  }
  for (const FlashFailure failure : FailureKinds()) {
    // An empty text is left out because find("") succeeds at position 0 of any string, and every
    // phrase would then seem to hold a window text.
    if (!FailureMessage(failure).empty()) texts.emplace_back(FailureMessage(failure));
  }
  return texts;
}

void ExpectNoWindowText(const std::string& words) {
  for (const std::string& text : WindowTexts()) {
    // The search is for a part, not for equality, so a window text set inside a longer sentence
    // fails as well.
    EXPECT_EQ(words.find(text), std::string::npos) << '"' << words << "\" holds \"" << text << '"';
  }
}

// A next step is something to run, check or do.
bool NamesANextStep(const std::string& hint) {
  // The space after each word keeps longer words from counting: "running" does not hold "run ".
  for (const char* step :
       {"run ", "`corvane-cli ", "check ", "choose ", "get ", "close ", "wait ", "give ", "use "}) {
    if (hint.find(step) != std::string::npos) return true;
  }
  return false;
}

TEST(FlashWords, EveryFailureKindHasALineOfItsOwnAndANextStep) {
  const RunContext runs[] = {{RunKind::Flash, "image.bin", "camera 7"},
                             {RunKind::Verify, "image.bin", "camera 7"}};
  // Every fact is filled in, so that each kind finds the one its line needs, whichever that is.
  const FailureFacts facts{"Permission denied", "the camera stalled the transfer", false,
                           FlashDifference{3, 0x6c, 0x93}};
  const auto kinds = FailureKinds();
  ASSERT_EQ(kinds.back(), FlashFailure::Stopped);
  for (const RunContext& run : runs) {
    // A new set for each command: two kinds may not share a line within one command, but flash and
    // verify may word the same kind alike.
    std::set<std::string> lines;
    for (const FlashFailure failure : kinds) {
      SCOPED_TRACE(FailureName(failure) + (run.kind == RunKind::Flash ? " flash" : " verify"));
      const FailureWords words = WordFailure(failure, run, facts);
      ASSERT_FALSE(words.line.empty());
      EXPECT_FALSE(words.ending.empty());
      EXPECT_TRUE(NamesANextStep(words.hint)) << words.hint;
      ExpectNoWindowText(words.line);
      ExpectNoWindowText(words.hint);
      ExpectNoWindowText(words.ending);
      // insert() reports false in second when the line was there already, which means two kinds
      // could not be told apart by their text.
      EXPECT_TRUE(lines.insert(words.line).second) << "a line shared by two kinds: " << words.line;
    }
  }
}

TEST(FlashWords, TheFactsOfAFailureAreInItsLine) {
  const RunContext run{RunKind::Flash, "image.bin", "camera 7"};
  // The two causes differ, so a line that took its words from the wrong field would fail.
  const FailureFacts facts{"Input/output error", "the camera did not answer in time", false,
                           FlashDifference{300, 0x11, 0xee}};
  const struct {
    FlashFailure failure;
    const char* fact;
  } cases[] = {
      {FlashFailure::FileSystemError, "Input/output error"},
      {FlashFailure::CannotContactCamera, "the camera did not answer in time"},
      {FlashFailure::DownloadFailed, "the camera did not answer in time"},
      {FlashFailure::ReadBackFailed, "the camera did not answer in time"},
      {FlashFailure::VerificationFailed, "offset 300 (0x12c): expected 0x11, found 0xee"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(FailureName(c.failure));
    const FailureWords words = WordFailure(c.failure, run, facts);
    EXPECT_NE(words.line.find(c.fact), std::string::npos) << words.line;
    // A file system error has to name the file, and the other kinds in this table the camera.
    EXPECT_NE(
        words.line.find(c.failure == FlashFailure::FileSystemError ? "image.bin" : "camera 7"),
        std::string::npos)
        << words.line;
  }
}

TEST(FlashWords, WhatAFailureLeftDependsOnWhetherTheRunWrote) {
  const FailureFacts facts{"", "the camera left the bus", false, std::nullopt};
  const RunContext flash{RunKind::Flash, "image.bin", "camera 7"};
  const RunContext verify{RunKind::Verify, "image.bin", "camera 7"};
  // Before the download nothing is written, whichever command ran.
  for (const RunContext& run : {flash, verify}) {
    // The search stops at "nothing was", so it holds whatever verb the hint goes on with.
    EXPECT_NE(WordFailure(FlashFailure::CannotContactCamera, run, facts).hint.find("nothing was"),
              std::string::npos);
  }
  // A flash that reaches the read-back has already sent its image, so its hint may not claim that
  // nothing was written. A verify at the same point has sent none, and the next check asks for the
  // claim.
  EXPECT_EQ(WordFailure(FlashFailure::ReadBackFailed, flash, facts).hint.find("nothing was"),
            std::string::npos);
  EXPECT_NE(WordFailure(FlashFailure::ReadBackFailed, verify, facts).hint.find("nothing was"),
            std::string::npos);
  // After a verify that found a difference the next step is to flash, and the command shown must
  // carry the file name of this run.
  EXPECT_NE(WordFailure(FlashFailure::VerificationFailed, verify, facts)
                .hint.find("`corvane-cli flash image.bin`"),
            std::string::npos);
}

TEST(FlashWords, EveryStageHasWordsOfItsOwn) {
  // The set holds views and not copies, so the words of a stage must outlive the pass that
  // inserted them.
  std::set<std::string_view> seen;
  for (int value = 0; value <= static_cast<int>(FlashStage::Verified); ++value) {
    const auto stage = static_cast<FlashStage>(value);
    SCOPED_TRACE(StageName(stage));
    ASSERT_FALSE(StageWords(stage).empty());
    ExpectNoWindowText(std::string(StageWords(stage)));
    EXPECT_TRUE(seen.insert(StageWords(stage)).second);
  }
  // The verdict of a success is no stage, so it is checked separately.
  ExpectNoWindowText(SuccessWords(RunContext{RunKind::Flash, "image.bin", "camera 7"}));
}

TEST(FlashWords, TheCauseNamesWhatTheKitReported) {
  const struct {
    // Without a status the kit reported no failed transfer, and attached alone decides: a camera
    // still there answered with an error, one no longer there left the bus. The rows with a status
    // all have attached set. KIT_FAILURE has no phrase of its own and is told by the general words
    // with its name in brackets.
    std::optional<DWORD> status;
    bool attached;
    const char* words;
  } cases[] = {
      {KIT_STALLED, true, "the camera stalled the transfer"},
      {KIT_TIMEOUT, true, "the camera did not answer in time"},
      {KIT_DEVICE_GONE, true, "the camera left the bus"},
      {KIT_NO_PERMISSION, true, "no permission to use the camera"},
      {KIT_BUSY, true, "another program holds the camera"},
      {KIT_FAILURE, true, "the USB transfer failed (failed)"},
      {std::nullopt, true, "the camera answered with an error"},
      {std::nullopt, false, "the camera left the bus"},
  };
  for (const auto& c : cases) EXPECT_EQ(CauseWords(c.status, c.attached), c.words);
}

}  // namespace
}  // namespace corvane::cli
