// SPDX-License-Identifier: Apache-2.0
#pragma once
// A trace sink that writes the USB traffic of the kit's calls to a pcap file
// in the Linux usbmon format (link type DLT_USB_LINUX_MMAPPED), which
// Wireshark and tshark dissect as USB bulk and control transfers.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "kit/capture/device_addresses.h"
#include "kit/kit.h"

struct pcap;
struct pcap_dumper;

namespace corvane::kit::capture {

class PcapCapture : public TraceSink {
 public:
  // Nothing, with `*error` set to the reason, when the file cannot be created.
  static std::unique_ptr<PcapCapture> Create(const std::string& path, std::string* error);
  ~PcapCapture() override;  // flushes and closes the file
  PcapCapture(const PcapCapture&) = delete;
  PcapCapture& operator=(const PcapCapture&) = delete;

  void Record(const TraceRecord& record) override;
  // False once a write to the file failed; the reason is kept.
  bool Healthy(std::string* error) const;

 private:
  PcapCapture(pcap* handle, pcap_dumper* dumper) : handle_(handle), dumper_(dumper) {}

  mutable std::mutex mutex_;
  pcap* handle_;
  pcap_dumper* dumper_;
  std::uint64_t nextUrbId_ = 1;
  DeviceAddresses addresses_;
  std::string writeError_;
};

}  // namespace corvane::kit::capture
