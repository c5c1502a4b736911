// SPDX-License-Identifier: Apache-2.0
#include "cli/words/run_verdict.h"

#include "cli/commands/flash_interruption.h"
#include "cli/options/program_name.h"
#include "cli/views/flash_json.h"
#include "cli/words/flash_exit_code.h"

namespace corvane::cli {

// Turns the end of a run into an exit code, a message and a hint. A stop by signal is asked for
// first and outranks whatever the outcome says; the two successes follow and print nothing here.
// Only then is a failure worded, with the outcome's difference added to the facts, and printed
// before its verdict is returned.
Verdict Conclude(const FlashOutcome& outcome, FailureFacts facts, const RunContext& run) {
  if (const int signal = FlashInterruption::StopSignal()) {
    PrintError("stopped by " + SignalName(signal) + ": " + FlashInterruption::StateLeft() +
               "; the camera is released and holds an unverified image: flash it again");
    return {InterruptedExitCode(signal), "stopped by " + SignalName(signal),
            "the camera holds an unverified image: flash it again"};
  }
  if (outcome.alreadyCurrent) return {kExitOk, CurrentWords(run), ""};
  if (outcome.succeeded()) return {kExitOk, SuccessWords(run), ""};
  facts.difference = outcome.firstDifference;
  const FailureWords words = WordFailure(outcome.failure, run, facts);
  PrintFailureWords(words);
  return {FlashExitCode(outcome.failure), words.line, words.hint};
}

}  // namespace corvane::cli
