// SPDX-License-Identifier: Apache-2.0
// A whole conversation with a camera (deviceNumber 7, linkTag 2, step size
// 512) written out as literal bytes: the identity requests at arrival, one
// command of each kind with its reply, and the reset request. The host,
// talking to the virtual camera over the simulated bus, must put exactly
// these transfers on the wire; and the virtual camera alone, fed the host's
// transfers, must answer exactly the camera's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/simulated/device_peer.h"
#include "link/commands.h"
#include "link/framing.h"
#include "platform/clock.h"
#include "sim/camera_descriptors.h"
#include "sim/virtual_camera.h"
#include "tests/link/link_fixture.h"
#include "tests/wire/hex.h"

namespace corvane {
namespace {

using test::Hex;

Bytes Join(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

struct Transfer {
  enum class Kind { Out, In, Control };
  Kind kind;
  Bytes bytes;  // bulk: the bytes moved; control: the setup packet
  friend bool operator==(const Transfer&, const Transfer&) = default;
};
using Transcript = std::vector<Transfer>;

void PrintTo(const Transfer& transfer, std::ostream* out) {
  static const char* const kKinds[] = {"out", "in", "control"};
  *out << kKinds[static_cast<int>(transfer.kind)];
  for (const std::uint8_t byte : transfer.bytes) *out << ' ' << std::hex << unsigned{byte};
}

constexpr const char* kStepSize512 = "00 02 00 00 00 00 00 00";
constexpr const char* kInfo =
    "51 4D 41 20 54 45 53 54 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
constexpr std::uint32_t kImageSize = 256;

// A framed write: the header announcing it, the camera's answer, the block.
void Write(Transcript& transcript, const char* header, const Bytes& block) {
  transcript.push_back({Transfer::Kind::Out, Hex(header)});
  transcript.push_back({Transfer::Kind::In, Hex(kStepSize512)});
  transcript.push_back({Transfer::Kind::Out, block});
}

// A framed read: the header announcing it, the camera's answer, the reply.
void Read(Transcript& transcript, const char* header, const Bytes& reply) {
  transcript.push_back({Transfer::Kind::Out, Hex(header)});
  transcript.push_back({Transfer::Kind::In, Hex(kStepSize512)});
  transcript.push_back({Transfer::Kind::In, reply});
}

Bytes Image() {
  Bytes image(kImageSize);
  for (std::uint32_t i = 0; i < kImageSize; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return image;
}

Transcript Arrival() {
  Transcript t;
  Write(t, "FF FF FF FF 00 00 00 00", Hex("40"));
  Read(t, "08 00 00 00 00 00 00 00", Hex("00 00 00 00 07 00 00 00"));
  Write(t, "FF FF FF FF 00 00 00 00", Hex("42"));
  Read(t, "06 00 00 00 00 00 00 00", Hex("00 00 00 00 02 00"));
  return t;
}

// CMD_GET_INFO, CMD_BEGIN_DOWNLOAD and CMD_DOWNLOAD_DATA of the image.
Transcript UpToProgramming() {
  Transcript t;
  Write(t, "F7 FF FF FF 00 00 00 00", Hex("4F 02 00 07 00 00 00 17 40"));
  Read(t, "1E 00 00 00 00 00 00 00", Hex(kInfo));
  Write(t, "F3 FF FF FF 00 00 00 00", Hex("4F 02 00 07 00 00 00 19 80 00 01 00 00"));
  Read(t, "04 00 00 00 00 00 00 00", Hex("00 00 00 00"));
  Write(t, "F7 FE FF FF 00 00 00 00", Join(Hex("4F 02 00 07 00 00 00 20 88"), Image()));
  Read(t, "04 00 00 00 00 00 00 00", Hex("00 00 00 00"));
  return t;
}

// CMD_GET_PROGRAM_STATUS once programming is over, CMD_READ_BACK, a reset.
Transcript AfterProgramming() {
  Transcript t;
  Write(t, "F7 FF FF FF 00 00 00 00", Hex("4F 02 00 07 00 00 00 22 40"));
  Read(t, "02 00 00 00 00 00 00 00", Hex("02 64"));
  Write(t, "F7 FF FF FF 00 00 00 00", Hex("4F 02 00 07 00 00 00 21 48"));
  Read(t, "00 01 00 00 00 00 00 00", Image());
  t.push_back({Transfer::Kind::Control, Hex("41 00 00 00 03 00 00 00")});
  return t;
}

sim::CameraSettings GoldenCamera() {
  sim::CameraSettings settings = Camera(7, 2, 512);
  settings.info = "QMA TEST";
  return settings;
}

class GoldenSessionTest : public LinkFixture {
 protected:
  // The bulk and control transfers the trace recorded since the last clear.
  Transcript Recorded() const {
    Transcript transcript;
    for (const kit::TraceRecord& record : trace_.Records()) {
      if (record.kind == kit::TraceRecord::Kind::Bulk) {
        transcript.push_back({record.in ? Transfer::Kind::In : Transfer::Kind::Out, record.bytes});
      } else if (record.kind == kit::TraceRecord::Kind::Control) {
        transcript.push_back({Transfer::Kind::Control, record.setup});
      }
    }
    return transcript;
  }
};

TEST_F(GoldenSessionTest, TheHostPutsTheLiteralBytesOnTheWire) {
  Open();
  Attach(GoldenCamera());
  EXPECT_EQ(Recorded(), Arrival());
  ClearLogs();

  std::uint8_t info[wire::kCameraInfoSize];
  ASSERT_EQ(QueryCameraInfo(7, info), kOk);
  EXPECT_EQ(Bytes(info, info + sizeof info), Hex(kInfo));
  const Bytes image = Image();
  ASSERT_EQ(DownloadImage(7, image.data(), kImageSize), kOk);
  EXPECT_EQ(Recorded(), UpToProgramming());
  ClearLogs();

  clock_.Advance(GoldenCamera().programmingMs);
  ProgramStatus status{};
  ASSERT_EQ(QueryProgramStatus(7, &status), kOk);
  EXPECT_EQ(status.state, 2);
  EXPECT_EQ(status.percent, 100);
  Bytes readBack(kImageSize);
  ASSERT_EQ(ReadBackFlash(7, readBack.data(), kImageSize), kOk);
  EXPECT_EQ(readBack, image);
  ASSERT_EQ(UsbResetLink(HandleOf(7)), kOk);
  EXPECT_EQ(Recorded(), AfterProgramming());
}

// Plays the host's transfers into the camera and compares its answers.
void Play(sim::VirtualCamera& camera, const Transcript& transcript) {
  for (std::size_t i = 0; i < transcript.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "transfer " << i);
    const Transfer& transfer = transcript[i];
    const auto size = static_cast<std::uint32_t>(transfer.bytes.size());
    kit::PeerAnswer answer;
    if (transfer.kind == Transfer::Kind::Out) {
      answer = camera.BulkOut(sim::kLinkOutEndpoint, transfer.bytes.data(), size);
    } else if (transfer.kind == Transfer::Kind::In) {
      Bytes got(size);
      answer = camera.BulkIn(sim::kLinkInEndpoint, got.data(), size);
      EXPECT_EQ(got, transfer.bytes);
    } else {
      const Bytes& s = transfer.bytes;
      const kit::SetupPacket setup{s[0], s[1], static_cast<std::uint16_t>(s[2] | s[3] << 8),
                                   static_cast<std::uint16_t>(s[4] | s[5] << 8),
                                   static_cast<std::uint16_t>(s[6] | s[7] << 8)};
      answer = camera.Control(setup, nullptr);
    }
    ASSERT_EQ(answer.kind, kit::PeerAnswer::Kind::Ok);
    if (transfer.kind != Transfer::Kind::Control) {
      EXPECT_EQ(answer.moved, size);
    }
  }
}

TEST(GoldenCameraTest, TheVirtualCameraAnswersTheLiteralBytes) {
  clock::VirtualClock clock;
  const clock::ScopedClock scope(clock);
  sim::VirtualCamera camera(GoldenCamera());
  Play(camera, Arrival());
  Play(camera, UpToProgramming());
  clock.Advance(GoldenCamera().programmingMs);
  Play(camera, AfterProgramming());
  EXPECT_EQ(camera.Counters().resets, 1);
  EXPECT_EQ(camera.Counters().refusedBlocks, 0);
}

}  // namespace
}  // namespace corvane
