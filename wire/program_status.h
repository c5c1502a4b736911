// SPDX-License-Identifier: Apache-2.0
#pragma once
// ProgramStatus, the reply to CMD_GET_PROGRAM_STATUS: the programming state
// and the progress in percent, one byte each. What the states mean is the
// reader's business.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace corvane::wire {

struct ProgramStatus {
  static constexpr std::size_t kSize = 2;
  static constexpr std::size_t kStateOffset = 0;
  static constexpr std::size_t kPercentOffset = 1;

  std::uint8_t state = 0;
  std::uint8_t percent = 0;
};

std::array<std::uint8_t, ProgramStatus::kSize> EncodeProgramStatus(ProgramStatus status);
// Nothing unless exactly 2 bytes arrived.
std::optional<ProgramStatus> DecodeProgramStatus(std::span<const std::uint8_t> bytes);

}  // namespace corvane::wire
