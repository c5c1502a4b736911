// SPDX-License-Identifier: Apache-2.0
#include "kit/capture/pcap_capture.h"

#include <pcap/pcap.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "kit/capture/usbmon_events.h"

namespace corvane::kit::capture {
namespace {

// Room for a data step of 256 KiB; usbmon likewise keeps only the start of
// longer data and says so through the event's data length.
constexpr int kSnapLength = 262144;

}  // namespace

std::unique_ptr<PcapCapture> PcapCapture::Create(const std::string& path, std::string* error) {
  pcap_t* handle = pcap_open_dead(DLT_USB_LINUX_MMAPPED, kSnapLength);
  if (!handle) {
    *error = "cannot set up a capture";
    return nullptr;
  }
  pcap_dumper_t* dumper = pcap_dump_open(handle, path.c_str());
  if (!dumper) {
    *error = pcap_geterr(handle);
    pcap_close(handle);
    return nullptr;
  }
  // The file header goes out now, so that a file that takes nothing (a full
  // disk) is refused before any traffic rather than noticed at the close.
  if (pcap_dump_flush(dumper) != 0) {
    *error = path + ": " + std::strerror(errno);
    pcap_dump_close(dumper);
    pcap_close(handle);
    return nullptr;
  }
  return std::unique_ptr<PcapCapture>(new PcapCapture(handle, dumper));
}

PcapCapture::~PcapCapture() {
  pcap_dump_close(dumper_);
  pcap_close(handle_);
}

void PcapCapture::Record(const TraceRecord& record) {
  if (record.kind != TraceRecord::Kind::Bulk && record.kind != TraceRecord::Kind::Control) return;
  using namespace std::chrono;
  const auto now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();

  std::lock_guard lock(mutex_);
  UrbContext context;
  context.deviceAddress = addresses_.Of(record.device);
  context.seconds = now / 1'000'000;
  context.microseconds = static_cast<std::int32_t>(now % 1'000'000);
  context.maxData = kSnapLength - kUsbmonHeaderSize;
  context.id = nextUrbId_++;
  const auto events = UsbmonEvents(record, context);

  for (const auto& event : events) {
    pcap_pkthdr header{};
    header.ts.tv_sec = context.seconds;
    header.ts.tv_usec = context.microseconds;
    header.caplen = header.len = static_cast<bpf_u_int32>(event.size());
    pcap_dump(reinterpret_cast<u_char*>(dumper_), &header, event.data());
  }
  if (writeError_.empty() && pcap_dump_flush(dumper_) != 0) {
    writeError_ = std::strerror(errno);
  }
}

bool PcapCapture::Healthy(std::string* error) const {
  std::lock_guard lock(mutex_);
  if (error) *error = writeError_;
  return writeError_.empty();
}

}  // namespace corvane::kit::capture
