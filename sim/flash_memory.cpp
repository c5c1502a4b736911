// SPDX-License-Identifier: Apache-2.0
#include "sim/flash_memory.h"

#include <algorithm>

namespace corvane::sim {
namespace {

// Models the flash as a function of time: nothing runs in the background, and a query works out
// from the time passed in how far programming has come. StartProgramming records the block and its
// start, Percent turns elapsed time into progress, Written turns progress into a byte count, and
// CopyOut composes the visible bytes from that count and the settled content.
constexpr std::uint8_t kErased = 0xFF;

}  // namespace

FlashMemory::FlashMemory(std::uint32_t capacity, std::uint32_t programmingMs)
    : capacity_(capacity), programmingMs_(programmingMs) {}

void FlashMemory::StartProgramming(CameraBlock block, std::size_t offset, std::uint64_t nowMs) {
  // What the previous programming got to write stays beyond the new image;
  // the new image's own range is erased.
  const std::size_t size = block.size() - offset;
  // The old image, offset and start time must stay in place until CopyOut has read through them;
  // the members are replaced afterwards. A finished 100-byte image followed by a 60-byte one
  // leaves 40 settled bytes from address 60.
  const std::size_t keep =
      std::min<std::size_t>(capacity_, std::max(settledFrom_ + settled_.size(), ImageSize()));
  std::vector<std::uint8_t> settled(keep > size ? keep - size : 0);
  if (!settled.empty()) CopyOut(static_cast<std::uint32_t>(size), settled, nowMs);
  settled_ = std::move(settled);
  settledFrom_ = size;
  block_ = std::move(block);
  offset_ = offset;
  startMs_ = nowMs;
}

void FlashMemory::Preload(std::vector<std::uint8_t> content) {
  if (content.size() > capacity_) content.resize(capacity_);
  settled_ = std::move(content);
  settledFrom_ = 0;
}

// Dereferences startMs_, so Status and Written check that programming has started before anything
// leads here.
std::uint64_t FlashMemory::Elapsed(std::uint64_t nowMs) const {
  // A clock swapped for another may stand before the start.
  return nowMs > *startMs_ ? nowMs - *startMs_ : 0;
}

bool FlashMemory::Erasing(std::uint64_t nowMs) const {
  // With 3000 ms the erase takes 300 ms; below 10 ms the division gives 0 and there is no erase
  // state.
  return Elapsed(nowMs) < programmingMs_ / 10;
}

std::uint8_t FlashMemory::Percent(std::uint64_t nowMs) const {
  if (Erasing(nowMs)) return 0;
  const std::uint64_t erase = programmingMs_ / 10;
  const std::uint64_t writing = programmingMs_ - erase;
  // Cannot wrap, since Erasing was false. With 3000 ms in total, 1650 ms after the start gives
  // (1650 - 300) * 100 / 2700 = 50.
  const std::uint64_t elapsed = Elapsed(nowMs) - erase;
  std::uint64_t percent =
      writing == 0 ? 100 : std::min<std::uint64_t>(100, elapsed * 100 / writing);
  if (stopAt_) percent = std::min<std::uint64_t>(percent, *stopAt_);
  return static_cast<std::uint8_t>(percent);
}

ProgramStatus FlashMemory::Status(std::uint64_t nowMs) const {
  if (!startMs_) return ProgramStatus{0, 0};
  ProgramStatus status{static_cast<std::uint8_t>(Erasing(nowMs) ? 1 : 2), Percent(nowMs)};
  if (reportedState_) status.state = *reportedState_;
  if (donePercent_ && status.percent == 100) status.percent = *donePercent_;
  return status;
}

std::uint32_t FlashMemory::Written(std::uint64_t nowMs) const {
  if (!startMs_) return 0;
  // Multiplied in 64 bits because a 64 MiB image times 100 exceeds 32. Rounding down keeps the
  // last byte erased until 100 per cent.
  return static_cast<std::uint32_t>(std::uint64_t{ImageSize()} * Percent(nowMs) / 100);
}

std::vector<std::uint8_t> FlashMemory::Read(std::uint32_t length, std::uint64_t nowMs) const {
  std::vector<std::uint8_t> bytes(std::min(length, capacity_));
  CopyOut(0, bytes, nowMs);
  return bytes;
}

void FlashMemory::CopyOut(std::uint32_t offset, std::span<std::uint8_t> out,
                          std::uint64_t nowMs) const {
  // In address order: written image, erased image, settled content, erased.
  const std::size_t begin = offset;
  const std::size_t end = begin + out.size();
  const std::size_t written = Written(nowMs);
  const std::size_t settledEnd = settledFrom_ + settled_.size();
  for (std::size_t at = begin; at < end;) {
    std::uint8_t* to = out.data() + (at - begin);
    std::size_t upTo = end;
    if (at < written) {
      upTo = std::min(end, written);
      std::copy(block_.data() + offset_ + at, block_.data() + offset_ + upTo, to);
    } else if (at < ImageSize() || at < settledFrom_ || at >= settledEnd) {
      if (at < ImageSize())
        upTo = std::min(end, ImageSize());
      else if (at < settledFrom_)
        upTo = std::min(end, settledFrom_);
      std::fill(to, to + (upTo - at), kErased);
    } else {
      upTo = std::min(end, settledEnd);
      std::copy(settled_.begin() + (at - settledFrom_), settled_.begin() + (upTo - settledFrom_),
                to);
    }
    at = upTo;
  }
  // The cell reads inverted whatever put its byte there: this image, an
  // earlier one or the preloaded content.
  for (auto it = defective_.lower_bound(offset); it != defective_.end() && *it < end; ++it) {
    out[*it - begin] = static_cast<std::uint8_t>(~out[*it - begin]);
  }
}

}  // namespace corvane::sim
