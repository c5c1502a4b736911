// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether the runs under way are asked to stop, and how far the run furthest
// along has got. Asked from a signal handler or any thread (lock-free atomics
// only); read by the bus before each transfer and by the runs as they end.
// A stop takes effect at the next transfer, which the bus refuses, so a run
// fails through its ordinary path and releases its camera.
#include <optional>

#include "flash/flash_stage.h"

namespace corvane::fleet {

class StopRequest {
 public:
  // Forgets every request and stage, for a new command.
  static void Reset();
  // The first request wins; `cause` (e.g. a signal's number) is not 0.
  static void Ask(int cause);
  // The cause asked for, whether or not a transfer was refused since; 0: none.
  static int Asked();

  // The furthest stage being written now. A stage before Downloading says no
  // camera is being written, and forgets the warning given for the last write.
  static void Entered(FlashStage stage);
  // True from Downloading on: stopping now leaves a camera unverified.
  static bool Writing();
  // True the first time per write: the caller warns before it asks.
  static bool FirstWarning();

  // Before each transfer: true when it must be refused. The first refusal
  // notes the stage the runs were in.
  static bool RefuseTransfer();
  // The cause that stopped the runs; 0 while no transfer was refused for it.
  static int InEffect();
  // The stage of the first refusal; nothing while there was none.
  static std::optional<FlashStage> StoppedIn();
};

// While one lives, an interruption waits and is handled when it ends, as if
// it came then: for a step (telling a run's end and marking it ended) that an
// interruption must see done or not begun. Only one at a time.
class UninterruptedStep {
 public:
  using Handler = void (*)(int cause);
  // Who handles an interruption that waited; nullptr: nobody.
  static void SetHandler(Handler handler);
  // From the interruption's handler: true when the interruption must wait,
  // which it then does.
  static bool Holds(int cause);

  UninterruptedStep();
  ~UninterruptedStep();
  UninterruptedStep(const UninterruptedStep&) = delete;
  UninterruptedStep& operator=(const UninterruptedStep&) = delete;
};

}  // namespace corvane::fleet
