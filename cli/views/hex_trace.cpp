// SPDX-License-Identifier: Apache-2.0
#include "cli/views/hex_trace.h"

#include <algorithm>
#include <cstdio>

#include "cli/words/kit_status_text.h"

namespace corvane::cli {
namespace {

// Turns each trace record into at most one line of text and writes it to the stream. Record picks
// the wording by the detail asked for: TraceLine for every transfer, or EventLine, which words the
// device information calls itself and hands only failed records on to TraceLine. An empty string
// means there is nothing to print. The text is built before the lock is taken; the lock covers the
// device lookup and the write.
void AppendHex(std::string& line, const std::vector<std::uint8_t>& bytes, std::size_t limit) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const std::size_t shown = std::min(bytes.size(), limit);
  for (std::size_t i = 0; i < shown; ++i) {
    line += ' ';
    line += kDigits[bytes[i] >> 4];
    line += kDigits[bytes[i] & 0xF];
  }
  // With a limit of 64, a transfer of 100 bytes shows 64 of them and then " ... (36 more)".
  if (shown < bytes.size()) line += " ... (" + std::to_string(bytes.size() - shown) + " more)";
}

std::string EndpointText(std::uint8_t endpoint) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", endpoint);
  return text;
}

}  // namespace

std::string TraceLine(const kit::TraceRecord& record) {
  using Kind = kit::TraceRecord::Kind;
  if (record.kind != Kind::Bulk && record.kind != Kind::Control) return {};

  std::string line = record.kind == Kind::Bulk ? "bulk " : "control ";
  line += record.in ? "IN ep " : "OUT ep ";
  // A control transfer is shown on endpoint 0, with the direction bit 0x80 set for IN, whatever
  // record.endpoint holds.
  line += EndpointText(record.kind == Kind::Bulk ? record.endpoint : (record.in ? 0x80 : 0x00));
  if (record.kind == Kind::Control) {
    line += " setup";
    AppendHex(line, record.setup, record.setup.size());
  }
  line += ' ';
  // A short transfer shows both counts: 3 bytes moved out of 8 requested read "3 of 8 bytes".
  if (record.bytes.size() != record.requested) line += std::to_string(record.bytes.size()) + " of ";
  line += std::to_string(record.requested) + (record.requested == 1 ? " byte" : " bytes");
  if (!record.bytes.empty()) {
    line += ':';
    AppendHex(line, record.bytes, kTracedBytes);
  }
  if (record.status != KIT_SUCCESS) line += " -> " + KitStatusText(record.status);
  return line;
}

namespace {

std::string EventLine(const kit::TraceRecord& record) {
  using Kind = kit::TraceRecord::Kind;
  if (record.kind == Kind::GetDeviceInfo || record.kind == Kind::PutDeviceInfo) {
    return std::string(record.kind == Kind::GetDeviceInfo ? "get" : "put") +
           " device information -> " + KitStatusText(record.status);
  }
  return record.status == KIT_SUCCESS ? std::string() : TraceLine(record);
}

}  // namespace

void HexTrace::Record(const kit::TraceRecord& record) {
  const std::string line = detail_ == Detail::Transfers ? TraceLine(record) : EventLine(record);
  if (line.empty()) return;
  std::lock_guard lock(mutex_);
  std::fprintf(out_, "usb: dev %u %s\n", devices_.Of(record.device), line.c_str());
  std::fflush(out_);
}

}  // namespace corvane::cli
