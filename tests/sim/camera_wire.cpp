// SPDX-License-Identifier: Apache-2.0
#include "tests/sim/camera_wire.h"

#include <algorithm>

#include "kit/kit.h"
#include "wire/usb_ids.h"

namespace corvane::sim::test {

// Talks to a virtual camera in raw bulk transfers, with a virtual clock and a simulated bus
// underneath. SetUp installs both before it opens the driver, and Attach must run before any
// transfer, since it fills in the camera and the handle that the other methods use. A block starts
// with Announce, which sends the header and reads back a step size; Write or Read then moves the
// data in pieces of at most that size. Command joins these layers: Packet builds the bytes, Write
// sends them and Read fetches the reply.
Bytes LE32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// The cast keeps the two's complement bits, so a length of -9 becomes F7 FF FF FF 00 00 00 00.
Bytes Header(std::int32_t length) {
  Bytes header = LE32(static_cast<std::uint32_t>(length));
  header.resize(8, 0);
  return header;
}

void CameraWire::SetUp() {
  scopedClock_ = std::make_unique<clock::ScopedClock>(clock_);
  kit::UseBus(&bus_);
  log_.AnswerWith(
      [](const kit::test::Report& r) { return r.interfaceNumber == wire::kCameraInterfaceNumber; });
  const WDU_MATCH_TABLE match{wire::kCameraVendorId, 0, 0, 0, 0, 0, 0};
  const WDU_EVENT_TABLE table = log_.Table();
  ASSERT_EQ(WDU_Init(&driver_, &match, 1, &table, WD_ACKNOWLEDGE), KIT_SUCCESS);
}

// Undoes SetUp in reverse: the driver is closed while its bus and the virtual clock are still in
// place.
void CameraWire::TearDown() {
  WDU_Uninit(driver_);
  kit::UseBus(nullptr);
  scopedClock_.reset();
}

CameraSettings CameraWire::TestSettings() {
  CameraSettings settings = SettingsForFamily(2, 7);
  settings.linkTag = 2;
  settings.stepSize = 4;
  settings.flashCapacity = 1024;
  settings.programmingMs = 3000;
  return settings;
}

void CameraWire::Attach(CameraSettings settings) {
  camera_ = std::make_shared<VirtualCamera>(std::move(settings));
  // Counted before plugging, so the wait below covers only this camera's reports, even if an
  // earlier one has already left some in the log.
  const std::size_t before = log_.Reports().size();
  deviceId_ = bus_.Plug(camera_);
  // Four interfaces are reported; the camera's is the last.
  std::vector<kit::test::Report> reports = log_.WaitFor(before + 4);
  ASSERT_EQ(reports.size(), before + 4);
  handle_ = reports.back().handle;
  ASSERT_EQ(reports.back().interfaceNumber, wire::kCameraInterfaceNumber);
}

DWORD CameraWire::Out(const Bytes& bytes, DWORD* moved) {
  DWORD count = 0;
  // The transfer call takes a pointer to writable bytes for both directions, so the const input is
  // copied first.
  Bytes copy = bytes;
  const DWORD status = WDU_TransferBulk(handle_, 0x01, 0, 0, copy.data(),
                                        static_cast<DWORD>(copy.size()), &count, 30000);
  if (moved) *moved = count;
  return status;
}

DWORD CameraWire::In(std::uint32_t size, Bytes* bytes) {
  bytes->assign(size, 0);
  DWORD moved = 0;
  const DWORD status = WDU_TransferBulk(handle_, 0x81, 1, 0, bytes->data(), size, &moved, 30000);
  // Shrinks the buffer to what really arrived, so a caller sees a short transfer in the size of
  // `bytes`.
  bytes->resize(moved);
  return status;
}

DWORD CameraWire::Reset() {
  // A USB setup packet: 0x41 is a host-to-device vendor request to an interface, and the index
  // bytes 03 00 name interface 3. Its length field is zero, so there is no data stage and the
  // buffer is null.
  const std::uint8_t setup[8] = {0x41, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00};
  DWORD moved = 0;
  return WDU_TransferDefaultPipe(handle_, 0, 0, nullptr, 0, &moved, setup, 30000);
}

std::optional<std::int32_t> CameraWire::Announce(std::int32_t length) {
  if (Out(Header(length)) != KIT_SUCCESS) return std::nullopt;
  Bytes answer;
  if (In(8, &answer) != KIT_SUCCESS || answer.size() != 8) return std::nullopt;
  // The answer is little-endian: FC FF FF FF gives -4. The top byte is made unsigned before its
  // shift, because a value of 128 or more would not fit an int.
  return static_cast<std::int32_t>(answer[0] | answer[1] << 8 | answer[2] << 16 |
                                   static_cast<std::uint32_t>(answer[3]) << 24);
}

bool CameraWire::Write(const Bytes& block) {
  // The sign gives the direction: negative announces a write, positive a read. A block of 9 bytes
  // announces -9, and with an answered step of 4 it goes out as 4, 4 and 1.
  const std::optional<std::int32_t> step = Announce(-static_cast<std::int32_t>(block.size()));
  if (!step || *step <= 0) return false;
  for (std::size_t at = 0; at < block.size(); at += *step) {
    const std::size_t piece = std::min<std::size_t>(*step, block.size() - at);
    if (Out(Bytes(block.begin() + at, block.begin() + at + piece)) != KIT_SUCCESS) return false;
  }
  return true;
}

// The output is cleared only after a usable step size, so a refused read leaves the caller's old
// bytes. A piece shorter than requested counts as a failure, not as the end of the data.
bool CameraWire::Read(std::uint32_t length, Bytes* block) {
  const std::optional<std::int32_t> step = Announce(static_cast<std::int32_t>(length));
  if (!step || *step <= 0) return false;
  block->clear();
  while (block->size() < length) {
    Bytes piece;
    const auto size = std::min<std::uint32_t>(*step, length - block->size());
    if (In(size, &piece) != KIT_SUCCESS || piece.size() != size) return false;
    block->insert(block->end(), piece.begin(), piece.end());
  }
  return true;
}

// Nine bytes precede the payload: 0x4F, the link tag in two, the device number in four and the
// code in two, low byte first throughout. A code of 0x0102 is sent as 02 01. The camera's own
// settings are read, so Attach must have run.
Bytes CameraWire::Packet(std::uint16_t code, const Bytes& payload) const {
  const CameraSettings& s = camera_->settings();
  Bytes packet{0x4F, static_cast<std::uint8_t>(s.linkTag),
               static_cast<std::uint8_t>(s.linkTag >> 8)};
  const Bytes number = LE32(s.deviceNumber);
  packet.insert(packet.end(), number.begin(), number.end());
  packet.push_back(static_cast<std::uint8_t>(code));
  packet.push_back(static_cast<std::uint8_t>(code >> 8));
  packet.insert(packet.end(), payload.begin(), payload.end());
  return packet;
}

bool CameraWire::Command(std::uint16_t code, const Bytes& payload, std::uint32_t replySize,
                         Bytes* reply) {
  // A failed write skips the read, and `reply` then stays as it was.
  return Write(Packet(code, payload)) && Read(replySize, reply);
}

}  // namespace corvane::sim::test
