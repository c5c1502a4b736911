// SPDX-License-Identifier: Apache-2.0
#pragma once
// Starts and ends the byte count of the download and of the read-back as a
// flash run enters its stages, and tells an observer how far each has come.
#include <cstdint>
#include <functional>

#include "cli/views/transfer_progress.h"
#include "flash/flash_stage.h"

namespace corvane::cli {

// The stages whose transfers carry the image: the download and the reads.
bool MovesImage(FlashStage stage);

class PhaseProgress {
 public:
  using Observer = std::function<void(FlashStage phase, int percent, std::uint64_t bytes)>;

  PhaseProgress(TransferProgress& transfers, std::uint64_t imageSize, Observer observer)
      : transfers_(transfers), imageSize_(imageSize), observer_(std::move(observer)) {}
  ~PhaseProgress() { transfers_.End(); }
  PhaseProgress(const PhaseProgress&) = delete;
  PhaseProgress& operator=(const PhaseProgress&) = delete;

  // Ends the phase before, with 100% when the run went on to the next stage.
  void Entered(FlashStage stage);
  // Ends the phase without a word (the run failed or is over).
  void Abandon();

 private:
  TransferProgress& transfers_;
  std::uint64_t imageSize_;
  Observer observer_;
  bool counting_ = false;
  FlashStage phase_ = FlashStage::Opening;
};

}  // namespace corvane::cli
