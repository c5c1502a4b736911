// SPDX-License-Identifier: Apache-2.0
#include "wire/program_status.h"

namespace corvane::wire {

// Places the two status bytes at their offsets and reads them back, passing both on unexamined, so
// a percent above 100 comes through unchanged.
std::array<std::uint8_t, ProgramStatus::kSize> EncodeProgramStatus(ProgramStatus status) {
  std::array<std::uint8_t, ProgramStatus::kSize> bytes{};
  bytes[ProgramStatus::kStateOffset] = status.state;
  bytes[ProgramStatus::kPercentOffset] = status.percent;
  return bytes;
}

std::optional<ProgramStatus> DecodeProgramStatus(std::span<const std::uint8_t> bytes) {
  // Checked before the indexing, so a short reply is never read past its end.
  if (bytes.size() != ProgramStatus::kSize) return std::nullopt;
  return ProgramStatus{bytes[ProgramStatus::kStateOffset], bytes[ProgramStatus::kPercentOffset]};
}

}  // namespace corvane::wire
