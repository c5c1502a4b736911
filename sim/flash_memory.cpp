#include "sim/flash_memory.h"

#include <algorithm>

namespace corvane::sim {

FlashMemory::FlashMemory(std::uint32_t capacity, std::uint32_t programmingMs)
    : capacity_(capacity), programmingMs_(programmingMs) {}

void FlashMemory::StartProgramming(std::vector<std::uint8_t> image, std::uint64_t nowMs) {
  // What the previous programming got to write stays, except where the new
  // image is erased.
  const std::size_t keep = std::max(settled_.size(), image_.size());
  settled_ = Read(static_cast<std::uint32_t>(keep), nowMs);
  if (settled_.size() < image.size()) settled_.resize(image.size());
  std::fill_n(settled_.begin(), image.size(), 0xFF);
  image_ = std::move(image);
  startMs_ = nowMs;
}

void FlashMemory::Preload(std::vector<std::uint8_t> content) {
  if (content.size() > capacity_) content.resize(capacity_);
  settled_ = std::move(content);
}

std::uint64_t FlashMemory::Elapsed(std::uint64_t nowMs) const {
  // A clock swapped for another may stand before the start.
  return nowMs > *startMs_ ? nowMs - *startMs_ : 0;
}

bool FlashMemory::Erasing(std::uint64_t nowMs) const {
  return Elapsed(nowMs) < programmingMs_ / 10;
}

std::uint8_t FlashMemory::Percent(std::uint64_t nowMs) const {
  if (Erasing(nowMs)) return 0;
  const std::uint64_t erase = programmingMs_ / 10;
  const std::uint64_t writing = programmingMs_ - erase;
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
  return status;
}

std::uint32_t FlashMemory::Written(std::uint64_t nowMs) const {
  if (!startMs_) return 0;
  return static_cast<std::uint32_t>(std::uint64_t{image_.size()} * Percent(nowMs) / 100);
}

std::vector<std::uint8_t> FlashMemory::Read(std::uint32_t length, std::uint64_t nowMs) const {
  std::vector<std::uint8_t> bytes(std::min(length, capacity_), 0xFF);
  const std::size_t settled = std::min(bytes.size(), settled_.size());
  std::copy_n(settled_.begin(), settled, bytes.begin());
  const std::size_t written = std::min<std::size_t>(bytes.size(), Written(nowMs));
  std::copy_n(image_.begin(), written, bytes.begin());
  for (std::uint32_t offset : defective_) {
    if (offset < written) bytes[offset] = static_cast<std::uint8_t>(~bytes[offset]);
  }
  return bytes;
}

}  // namespace corvane::sim
