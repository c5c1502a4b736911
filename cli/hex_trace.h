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
  explicit HexTrace(std::FILE* out) : out_(out) {}
  void Record(const kit::TraceRecord& record) override;

 private:
  std::mutex mutex_;
  std::FILE* out_;
  kit::capture::DeviceAddresses devices_;
};

}  // namespace corvane::cli
