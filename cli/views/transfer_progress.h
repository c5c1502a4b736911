// SPDX-License-Identifier: Apache-2.0
#pragma once
// How far a download or a read-back has come, from the bulk transfers the kit
// traces: the link's own operations stay as they are, and the share is told
// after each framing step. The count includes the frame headers and command
// packets, so it is held at 99% until the phase ends.
#include <cstdint>
#include <functional>
#include <mutex>

#include "kit/kit.h"

namespace corvane::cli {

class TransferProgress : public kit::TraceSink {
 public:
  using Observer = std::function<void(int percent, std::uint64_t bytes)>;

  // Counts bulk bytes in the one direction (camera to host when `in`), as a
  // share of `total`, and tells `observer` of each new percentage.
  void Begin(bool in, std::uint64_t total, Observer observer);
  void End();
  void Record(const kit::TraceRecord& record) override;

 private:
  std::mutex mutex_;
  bool counting_ = false;
  bool in_ = false;
  std::uint64_t total_ = 0;
  std::uint64_t moved_ = 0;
  int last_ = -1;
  Observer observer_;
};

}  // namespace corvane::cli
