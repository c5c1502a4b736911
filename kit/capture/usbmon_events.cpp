// SPDX-License-Identifier: Apache-2.0
#include "kit/capture/usbmon_events.h"

#include <pcap/usb.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace corvane::kit::capture {
namespace {

// Turns one trace record into a pair of usbmon events in memory. UsbmonEvents fills the fields
// common to both headers, copies them into a submission and a completion, and gives the data to
// just one of the two, depending on direction. Event then joins header and data into one byte
// block. The header is copied out as raw memory, so its size must match the constant that the
// offsets are built on.
static_assert(sizeof(pcap_usb_header_mmapped) == kUsbmonHeaderSize);

// usbfs marks URBs that read from the device.
constexpr std::uint32_t kUrbDirIn = 0x0200;
// The data flag as the kernel sets it: '<' on a submission that waits for IN
// data, '>' on the completion of OUT data, 0 where data may follow.
constexpr char kNoInDataYet = '<';
constexpr char kOutDataDone = '>';
constexpr char kNoSetup = '-';

// header.data_len decides how much is copied, so it must be set first and must not exceed what
// `data` holds. At 0 `data` is not touched and may be null.
std::vector<std::uint8_t> Event(const pcap_usb_header_mmapped& header, const std::uint8_t* data) {
  std::vector<std::uint8_t> event(kUsbmonHeaderSize + header.data_len);
  std::memcpy(event.data(), &header, kUsbmonHeaderSize);
  if (header.data_len) std::memcpy(event.data() + kUsbmonHeaderSize, data, header.data_len);
  return event;
}

// With maxData 1000, 1500 bytes are cut to 1000 and 600 stay 600.
std::uint32_t Kept(std::size_t size, const UrbContext& context) {
  return static_cast<std::uint32_t>(std::min<std::size_t>(size, context.maxData));
}

}  // namespace

// The values are the host's errno numbers, negated; a status without a case of its own is shown as
// a protocol error.
std::int32_t UrbStatus(DWORD kitStatus) {
  switch (kitStatus) {
    case KIT_SUCCESS:
      return 0;
    case KIT_STALLED:
      return -EPIPE;
    case KIT_TIMEOUT:
      return -ETIMEDOUT;
    case KIT_DEVICE_GONE:
      return -ENODEV;
    case KIT_INVALID_ARGUMENT:
      return -EINVAL;
    case KIT_NO_PERMISSION:
      return -EACCES;
    case KIT_BUSY:
      return -EBUSY;
    case KIT_NO_MEMORY:
      return -ENOMEM;
    default:
      return -EPROTO;
  }
}

std::vector<std::vector<std::uint8_t>> UsbmonEvents(const TraceRecord& record,
                                                    const UrbContext& context) {
  const bool control = record.kind == TraceRecord::Kind::Control;
  if (!control && record.kind != TraceRecord::Kind::Bulk) return {};

  // Both events inherit the id, by which a reader pairs them, and the same time, so a capture
  // shows no duration for the transfer.
  pcap_usb_header_mmapped header{};
  header.id = context.id;
  header.transfer_type = control ? URB_CONTROL : URB_BULK;
  // For a control transfer just the direction bit is set, since it runs on endpoint 0; a bulk
  // endpoint is taken as recorded.
  header.endpoint_number = control ? (record.in ? URB_TRANSFER_IN : 0) : record.endpoint;
  header.device_address = context.deviceAddress;
  header.bus_id = context.bus;
  header.ts_sec = context.seconds;
  header.ts_usec = context.microseconds;
  header.xfer_flags = record.in ? kUrbDirIn : 0;

  pcap_usb_header_mmapped submission = header;
  submission.event_type = URB_SUBMIT;
  submission.status = -EINPROGRESS;
  submission.urb_len = record.requested;
  submission.setup_flag = kNoSetup;
  // Setup bytes of another size are not copied: the flag stays '-' and the header's setup field
  // stays zero.
  if (control && record.setup.size() == sizeof submission.s.setup) {
    submission.setup_flag = 0;
    std::memcpy(&submission.s.setup, record.setup.data(), sizeof submission.s.setup);
  }
  // OUT data travels with the submission; IN data with the completion.
  submission.data_len = record.in ? 0 : Kept(record.bytes.size(), context);
  submission.data_flag = record.in ? kNoInDataYet : 0;

  pcap_usb_header_mmapped completion = header;
  completion.event_type = URB_COMPLETE;
  completion.status = UrbStatus(record.status);
  // The uncut size, so a reader can tell that data was cut when data_len is smaller.
  completion.urb_len = static_cast<std::uint32_t>(record.bytes.size());
  completion.setup_flag = kNoSetup;
  completion.data_len = record.in ? Kept(record.bytes.size(), context) : 0;
  completion.data_flag = record.in ? 0 : kOutDataDone;

  std::vector<std::vector<std::uint8_t>> events;
  events.push_back(Event(submission, record.bytes.data()));
  events.push_back(Event(completion, record.bytes.data()));
  return events;
}

}  // namespace corvane::kit::capture
