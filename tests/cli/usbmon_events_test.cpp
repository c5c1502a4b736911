// SPDX-License-Identifier: Apache-2.0
#include "kit/capture/usbmon_events.h"

#include <gtest/gtest.h>
#include <pcap/usb.h>

#include <cerrno>
#include <cstring>

namespace corvane::kit::capture {
namespace {

// Checks how UsbmonEvents turns one trace record into the submission and completion events of a
// Linux usbmon capture. Bulk and Reset build the records, and HeaderOf and DataOf split each
// resulting event into its fixed header and the data behind it. A table runs bulk and control
// records through the same field checks, while separate tests cover the setup packet, the cut of
// long data and records that are no traffic.
pcap_usb_header_mmapped HeaderOf(const std::vector<std::uint8_t>& event) {
  pcap_usb_header_mmapped header;
  std::memcpy(&header, event.data(), sizeof header);
  return header;
}

std::vector<std::uint8_t> DataOf(const std::vector<std::uint8_t>& event) {
  return {event.begin() + kUsbmonHeaderSize, event.end()};
}

// The requested size is separate from the bytes so that short and failed transfers can be
// described: 10 requested with 3 bytes is a short read. The direction comes from bit 7 of the
// endpoint, so 0x81 is IN and 0x01 OUT.
TraceRecord Bulk(std::uint8_t endpoint, std::uint32_t requested, std::vector<std::uint8_t> bytes,
                 DWORD status = KIT_SUCCESS) {
  TraceRecord record{};
  record.kind = TraceRecord::Kind::Bulk;
  record.endpoint = endpoint;
  record.in = (endpoint & 0x80) != 0;
  record.requested = requested;
  record.bytes = std::move(bytes);
  record.status = status;
  return record;
}

TraceRecord Reset() {
  TraceRecord record{};
  record.kind = TraceRecord::Kind::Control;
  record.setup = {0x41, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00};
  return record;
}

// What the two events of one record must hold. A data flag of 0 means that data may follow the
// header, while '<' and '>' explain its absence for IN and OUT. A setup flag of 0 marks a setup
// packet as present and '-' as absent.
struct Expected {
  std::uint8_t transferType;
  std::uint8_t endpoint;
  char submitSetupFlag;
  std::uint32_t submitUrbLength;
  std::vector<std::uint8_t> submitData;
  char submitDataFlag;
  std::int32_t completeStatus;
  std::uint32_t completeUrbLength;
  std::vector<std::uint8_t> completeData;
  char completeDataFlag;
};

struct Case {
  const char* name;
  TraceRecord record;
  Expected expected;
};

// OUT data travels with the submission and IN data with the completion, as
// the kernel's usbmon logs them.
TEST(UsbmonEvents, SubmissionAndCompletionAsUsbmonLogsThem) {
  const std::vector<std::uint8_t> header = {0xF7, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  const std::vector<std::uint8_t> answer = {0x40, 0, 0, 0, 0, 0, 0, 0};
  // In the short read the submission keeps the 10 bytes asked for and the completion reports the 3
  // that came. Failed transfers complete with length 0 and a negative errno: a stall becomes
  // -EPIPE, a timeout -ETIMEDOUT.
  const Case cases[] = {
      {"bulk OUT", Bulk(0x01, 8, header), {URB_BULK, 0x01, '-', 8, header, 0, 0, 8, {}, '>'}},
      {"bulk IN", Bulk(0x81, 8, answer), {URB_BULK, 0x81, '-', 8, {}, '<', 0, 8, answer, 0}},
      {"short bulk IN",
       Bulk(0x81, 10, {1, 2, 3}),
       {URB_BULK, 0x81, '-', 10, {}, '<', 0, 3, {1, 2, 3}, 0}},
      {"stalled bulk OUT",
       Bulk(0x01, 4, {}, KIT_STALLED),
       {URB_BULK, 0x01, '-', 4, {}, 0, -EPIPE, 0, {}, '>'}},
      {"timed-out bulk IN",
       Bulk(0x82, 2, {}, KIT_TIMEOUT),
       {URB_BULK, 0x82, '-', 2, {}, '<', -ETIMEDOUT, 0, {}, 0}},
      {"reset request", Reset(), {URB_CONTROL, 0x00, 0, 0, {}, 0, 0, 0, {}, '>'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Id, bus and address all differ, so a mix-up between these fields cannot go unnoticed.
    UrbContext context;
    context.id = 42;
    context.bus = 3;
    context.deviceAddress = 5;
    context.seconds = 1'700'000'000;
    context.microseconds = 250'000;
    const auto events = UsbmonEvents(c.record, context);
    // Stops the whole test, not just this case, since both events are indexed below.
    ASSERT_EQ(events.size(), 2u);

    const auto submit = HeaderOf(events[0]);
    const auto complete = HeaderOf(events[1]);
    // Both halves carry the same id, address and time, which come from the context and not from
    // the record.
    for (const auto& h : {submit, complete}) {
      EXPECT_EQ(h.id, 42u);
      EXPECT_EQ(h.transfer_type, c.expected.transferType);
      EXPECT_EQ(h.endpoint_number, c.expected.endpoint);
      EXPECT_EQ(h.device_address, 5);
      EXPECT_EQ(h.bus_id, 3);
      EXPECT_EQ(h.ts_sec, 1'700'000'000);
      EXPECT_EQ(h.ts_usec, 250'000);
    }
    EXPECT_EQ(submit.event_type, 'S');
    // The outcome is unknown at submission, so even a transfer that later stalls starts as
    // -EINPROGRESS.
    EXPECT_EQ(submit.status, -EINPROGRESS);
    EXPECT_EQ(submit.setup_flag, c.expected.submitSetupFlag);
    EXPECT_EQ(submit.urb_len, c.expected.submitUrbLength);
    EXPECT_EQ(submit.data_len, c.expected.submitData.size());
    EXPECT_EQ(DataOf(events[0]), c.expected.submitData);
    EXPECT_EQ(submit.data_flag, c.expected.submitDataFlag);

    EXPECT_EQ(complete.event_type, 'C');
    EXPECT_EQ(complete.status, c.expected.completeStatus);
    // Holds for the control request as well: its setup packet goes with the submission only.
    EXPECT_EQ(complete.setup_flag, '-');
    EXPECT_EQ(complete.urb_len, c.expected.completeUrbLength);
    EXPECT_EQ(complete.data_len, c.expected.completeData.size());
    EXPECT_EQ(DataOf(events[1]), c.expected.completeData);
    EXPECT_EQ(complete.data_flag, c.expected.completeDataFlag);
  }
}

TEST(UsbmonEvents, ControlSubmissionCarriesTheSetupPacket) {
  const auto events = UsbmonEvents(Reset(), UrbContext{});
  ASSERT_EQ(events.size(), 2u);
  const auto submit = HeaderOf(events[0]);
  EXPECT_EQ(submit.s.setup.bmRequestType, 0x41);
  EXPECT_EQ(submit.s.setup.bRequest, 0x00);
  EXPECT_EQ(submit.s.setup.wValue, 0x0000);
  // USB sends the low byte first, so bytes 4 and 5 of the setup, 03 00, read as 3.
  EXPECT_EQ(submit.s.setup.wIndex, 0x0003);
  EXPECT_EQ(submit.s.setup.wLength, 0x0000);
}

TEST(UsbmonEvents, LongDataIsCutButKeepsItsLength) {
  UrbContext context;
  // Of the 100 bytes 16 are kept: urb_len still says 100, while data_len and the event's size
  // follow the cut.
  context.maxData = 16;
  const auto events = UsbmonEvents(Bulk(0x01, 100, std::vector<std::uint8_t>(100, 0xAB)), context);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(HeaderOf(events[0]).urb_len, 100u);
  EXPECT_EQ(HeaderOf(events[0]).data_len, 16u);
  EXPECT_EQ(events[0].size(), kUsbmonHeaderSize + 16);
}

// Neither direction of device info gives an event, not even an empty pair.
TEST(UsbmonEvents, DeviceDescriptionsAreNoTraffic) {
  TraceRecord record{};
  record.kind = TraceRecord::Kind::GetDeviceInfo;
  EXPECT_TRUE(UsbmonEvents(record, UrbContext{}).empty());
  record.kind = TraceRecord::Kind::PutDeviceInfo;
  EXPECT_TRUE(UsbmonEvents(record, UrbContext{}).empty());
}

}  // namespace
}  // namespace corvane::kit::capture
