// SPDX-License-Identifier: Apache-2.0
#pragma once
// The --trace sink: every bulk and control transfer of the kit as one line of
// hex on a stream, with the device, direction, endpoint and outcome.
#include <cstdio>
#include <mutex>
#include <string>

#include "kit/capture/device_addresses.h"
#include "kit/kit.h"

namespace corvane::cli {

// A whole image would flood the terminal; the capture keeps every byte.
inline constexpr std::size_t kTracedBytes = 64;

// The line for one transfer, without its device and newline, e.g.
// "bulk OUT ep 0x01 8 bytes: f7 ff ff ff 00 00 00 00". Empty for kit calls
// that move no USB traffic.
std::string TraceLine(const kit::TraceRecord& record);

class HexTrace : public kit::TraceSink {
 public:
  // Events: the kit's device-information calls and the transfers that
  // failed; Transfers: every transfer.
  enum class Detail { Events, Transfers };
  HexTrace(std::FILE* out, Detail detail) : out_(out), detail_(detail) {}
  void Record(const kit::TraceRecord& record) override;

 private:
  std::mutex mutex_;
  std::FILE* out_;
  Detail detail_;
  kit::capture::DeviceAddresses devices_;
};

}  // namespace corvane::cli
