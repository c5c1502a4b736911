// SPDX-License-Identifier: Apache-2.0
#pragma once
// The camera's flash and its programming. An accepted image is first erased
// into place (state 1, the first tenth of the programming time), then written
// from its start as the percentage rises (state 2), so a read-back during
// programming shows only the part written so far. Before any image the state
// is 0 at 0 per cent; a finished programming stays at state 2, 100 per cent.
// Not thread-safe: the camera's lock covers it.
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "sim/camera_block.h"
#include "wire/program_status.h"

namespace corvane::sim {

using wire::ProgramStatus;

class FlashMemory {
 public:
  FlashMemory(std::uint32_t capacity, std::uint32_t programmingMs);

  std::uint32_t capacity() const { return capacity_; }
  // The image is the part of `block` from `offset` on; the block is kept as
  // it came, so that the image is not copied out of it.
  void StartProgramming(CameraBlock block, std::size_t offset, std::uint64_t nowMs);
  // Content the flash holds before any image, as if programmed long ago
  // (beyond the capacity it is cut off).
  void Preload(std::vector<std::uint8_t> content);
  ProgramStatus Status(std::uint64_t nowMs) const;
  // The first `length` bytes (at most the capacity); 0xFF where erased.
  std::vector<std::uint8_t> Read(std::uint32_t length, std::uint64_t nowMs) const;
  // The bytes from `offset` on into `out`, as Read would give them; the
  // whole range must lie within the capacity.
  void CopyOut(std::uint32_t offset, std::span<std::uint8_t> out, std::uint64_t nowMs) const;

  // Faults: a state reported instead of 1 and 2; a percentage the
  // programming never gets past; a percentage reported in place of 100
  // once done (a faulty camera answers up to 255); a cell whose byte every
  // read shows inverted.
  void ReportState(std::optional<std::uint8_t> state) { reportedState_ = state; }
  void StopAt(std::optional<std::uint8_t> percent) { stopAt_ = percent; }
  void ReportDoneAs(std::optional<std::uint8_t> percent) { donePercent_ = percent; }
  void SetDefectiveByte(std::uint32_t offset) { defective_.insert(offset); }

 private:
  std::uint64_t Elapsed(std::uint64_t nowMs) const;
  std::uint8_t Percent(std::uint64_t nowMs) const;
  bool Erasing(std::uint64_t nowMs) const;
  std::uint32_t Written(std::uint64_t nowMs) const;
  std::size_t ImageSize() const { return block_.size() - offset_; }

  const std::uint32_t capacity_;
  const std::uint32_t programmingMs_;
  // What earlier programming left beyond the image being written, from
  // settledFrom_ on; everything else outside the image is erased (0xFF).
  // Nothing is held for erased bytes.
  std::vector<std::uint8_t> settled_;
  std::size_t settledFrom_ = 0;
  CameraBlock block_;  // the image being written, from offset_ on
  std::size_t offset_ = 0;
  std::optional<std::uint64_t> startMs_;
  std::optional<std::uint8_t> reportedState_;
  std::optional<std::uint8_t> stopAt_;
  std::optional<std::uint8_t> donePercent_;
  std::set<std::uint32_t> defective_;
};

}  // namespace corvane::sim
