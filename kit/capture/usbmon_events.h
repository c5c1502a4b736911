// SPDX-License-Identifier: Apache-2.0
#pragma once
// One kit transfer as the Linux usbmon interface would have logged it: a
// submission event and a completion event, each the 64-byte header of the
// memory-mapped interface followed by the data it carries.
#include <array>
#include <cstdint>
#include <vector>

#include "kit/kit.h"

namespace corvane::kit::capture {

inline constexpr std::size_t kUsbmonHeaderSize = 64;

// What the trace record does not tell: the URB's identity, where the device
// sits, when it happened, and how much data an event may keep.
struct UrbContext {
  std::uint64_t id = 0;
  std::uint16_t bus = 1;
  std::uint8_t deviceAddress = 1;
  std::int64_t seconds = 0;
  std::int32_t microseconds = 0;
  std::uint32_t maxData = 0xFFFFFFFF;  // longer data is cut, as usbmon cuts it
};

// Nothing for records that moved no USB traffic (device descriptions).
// Otherwise the submission event, then the completion event.
std::vector<std::vector<std::uint8_t>> UsbmonEvents(const TraceRecord& record,
                                                    const UrbContext& context);

// The URB status usbmon shows for a kit status: 0, or a negative errno.
std::int32_t UrbStatus(DWORD kitStatus);

}  // namespace corvane::kit::capture
