// SPDX-License-Identifier: Apache-2.0
#include "kit/capture/pcap_capture.h"

#include <gtest/gtest.h>
#include <pcap/pcap.h>
#include <pcap/usb.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace corvane::kit::capture {
namespace {

// Drives a PcapCapture with hand-made trace records, then reads the capture file back through
// libpcap to check what landed on disk. The records go in through Record; ReadBack turns the file
// into a list of Packet, each a copied USB header plus the captured length. The capture's scope
// has to end before the file is read. The tests also cover a path that cannot be created.
struct Packet {
  pcap_usb_header_mmapped header;
  std::uint32_t caplen;
};

class PcapCaptureTest : public testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path_); }

  std::vector<Packet> ReadBack() {
    char error[PCAP_ERRBUF_SIZE];
    pcap_t* file = pcap_open_offline(path_.c_str(), error);
    EXPECT_NE(file, nullptr) << error;
    // After a failed open the list is empty, so a caller's size assertion ends the test.
    if (!file) return {};
    EXPECT_EQ(pcap_datalink(file), DLT_USB_LINUX_MMAPPED);
    std::vector<Packet> packets;
    pcap_pkthdr* header;
    const u_char* data;
    while (pcap_next_ex(file, &header, &data) == 1) {
      Packet packet{};
      // libpcap may reuse its buffer on the next pcap_next_ex, so the header is copied out now.
      std::memcpy(&packet.header, data, sizeof packet.header);
      packet.caplen = header->caplen;
      packets.push_back(packet);
    }
    pcap_close(file);
    return packets;
  }

  // The process id keeps test processes running side by side off each other's file.
  const std::string path_ = (std::filesystem::temp_directory_path() /
                             ("corvane-capture-" + std::to_string(::getpid()) + ".pcap"))
                                .string();
};

TraceRecord Transfer(WDU_DEVICE_HANDLE device, std::uint8_t endpoint, std::uint32_t size) {
  TraceRecord record{};
  record.kind = TraceRecord::Kind::Bulk;
  record.device = device;
  record.endpoint = endpoint;
  record.in = (endpoint & 0x80) != 0;
  record.requested = size;
  record.bytes.assign(size, 0x5A);
  return record;
}

TEST_F(PcapCaptureTest, WritesTwoEventsPerTransferAndNumbersDevices) {
  int cameraA = 0, cameraB = 0;
  {
    std::string error;
    auto capture = PcapCapture::Create(path_, &error);
    ASSERT_NE(capture, nullptr) << error;
    // This record adds no packets: the three transfers alone make the six expected below.
    TraceRecord description{};
    description.kind = TraceRecord::Kind::GetDeviceInfo;
    description.device = &cameraA;
    capture->Record(description);
    capture->Record(Transfer(&cameraA, 0x01, 9));
    capture->Record(Transfer(&cameraB, 0x81, 30));
    capture->Record(Transfer(&cameraA, 0x81, 4));
    EXPECT_TRUE(capture->Healthy(nullptr));
  }

  const auto packets = ReadBack();
  ASSERT_EQ(packets.size(), 6u);
  for (std::size_t i = 0; i < packets.size(); i += 2) {
    EXPECT_EQ(packets[i].header.event_type, 'S');
    EXPECT_EQ(packets[i + 1].header.event_type, 'C');
    EXPECT_EQ(packets[i].header.id, packets[i + 1].header.id);
    // The first id is compared with 0, each later one with the pair before it.
    EXPECT_NE(packets[i].header.id, i ? packets[i - 1].header.id : 0);
  }
  EXPECT_EQ(packets[0].caplen, 64u + 9);   // OUT data with the submission
  EXPECT_EQ(packets[3].caplen, 64u + 30);  // IN data with the completion
  // Addresses follow first appearance: cameraA is 1, cameraB 2, and cameraA is 1 again when it
  // returns.
  EXPECT_EQ(packets[0].header.device_address, 1);
  EXPECT_EQ(packets[2].header.device_address, 2);
  EXPECT_EQ(packets[4].header.device_address, 1);
}

TEST_F(PcapCaptureTest, UnwritablePathIsRefusedWithAReason) {
  std::string error;
  EXPECT_EQ(PcapCapture::Create("/nonexistent-dir/capture.pcap", &error), nullptr);
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace corvane::kit::capture
