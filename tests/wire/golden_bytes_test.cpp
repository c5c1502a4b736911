// SPDX-License-Identifier: Apache-2.0
// The camera's messages as literal bytes, written out by hand from the wire
// description: the framing examples, the reset request, and one packet of
// each request and command with its reply, for a camera with deviceNumber 7
// and linkTag 2. The shared declarations' encoders and decoders must meet
// them, so a mistake that the host and the camera share still fails here;
// golden_session_test.cpp holds the host and the camera up to the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/wire/hex.h"
#include "wire/camera_info.h"
#include "wire/command_packet.h"
#include "wire/download_words.h"
#include "wire/identity.h"
#include "wire/program_status.h"
#include "wire/reset_request.h"
#include "wire/transfer_header.h"

namespace corvane::wire {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::Hex;

template <typename Container>
Bytes AsBytes(const Container& container) {
  return Bytes(container.begin(), container.end());
}

// "QMA TEST" in the 30 bytes of a CameraInfo.
constexpr const char* kInfoReply =
    "51 4D 41 20 54 45 53 54 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

TEST(GoldenBytes, TransferHeadersOfTheFramingExamples) {
  const struct {
    std::int32_t length;
    const char* bytes;
  } cases[] = {
      {10, "0A 00 00 00 00 00 00 00"},   // the host reads 10 bytes
      {-9, "F7 FF FF FF 00 00 00 00"},   // the host writes 9 bytes
      {-13, "F3 FF FF FF 00 00 00 00"},  // a CMD_BEGIN_DOWNLOAD packet
      {256, "00 01 00 00 00 00 00 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(AsBytes(EncodeTransferHeader({c.length})), Hex(c.bytes));
    EXPECT_EQ(DecodeTransferHeader(Hex(c.bytes))->length, c.length);
  }
}

TEST(GoldenBytes, StepSizeAnswers) {
  EXPECT_EQ(AsBytes(EncodeStepSizeAnswer({4})), Hex("04 00 00 00 00 00 00 00"));
  EXPECT_EQ(AsBytes(EncodeStepSizeAnswer({512})), Hex("00 02 00 00 00 00 00 00"));
  EXPECT_EQ(DecodeStepSizeAnswer(Hex("04 00 00 00 FF FF FF FF"))->stepSize, 4);
  EXPECT_EQ(DecodeStepSizeAnswer(Hex("00 00 00 00 00 00 00 00"))->stepSize, 0);
}

TEST(GoldenBytes, ResetRequest) {
  EXPECT_EQ(AsBytes(kResetSetupPacket), Hex("41 00 00 00 03 00 00 00"));
  const SetupPacketFields fields{0x41, 0x00, 0x0000, 0x0003, 0x0000};
  EXPECT_EQ(kResetRequest, fields);
}

TEST(GoldenBytes, IdentityRequestsAndReplies) {
  const struct {
    const char* request;
    const IdentityReplyLayout* layout;
    const char* reply;
    std::uint32_t value;
  } cases[] = {
      {"40", &kDeviceNumberReply, "00 00 00 00 07 00 00 00", 7},
      {"42", &kLinkTagReply, "00 00 00 00 02 00", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(DecodeIdentityRequest(Hex(c.request)), c.layout);
    EXPECT_EQ(Bytes{c.layout->request}, Hex(c.request));
    EXPECT_EQ(EncodeIdentityReply(*c.layout, {0, c.value}), Hex(c.reply));
    const std::optional<IdentityReply> decoded = DecodeIdentityReply(*c.layout, Hex(c.reply));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->status, 0);
    EXPECT_EQ(decoded->value, c.value);
  }
}

TEST(GoldenBytes, OnePacketOfEachCommand) {
  const struct {
    std::uint16_t code;
    const char* payload;
    const char* packet;
  } cases[] = {
      {CMD_GET_INFO, "", "4F 02 00 07 00 00 00 17 40"},
      {CMD_GET_PROGRAM_STATUS, "", "4F 02 00 07 00 00 00 22 40"},
      {CMD_BEGIN_DOWNLOAD, "00 01 00 00", "4F 02 00 07 00 00 00 19 80 00 01 00 00"},
      {CMD_DOWNLOAD_DATA, "DE AD BE EF", "4F 02 00 07 00 00 00 20 88 DE AD BE EF"},
      {CMD_READ_BACK, "", "4F 02 00 07 00 00 00 21 48"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packet);
    const Bytes payload = Hex(c.payload);
    const CommandPacket packet{2, 7, c.code, payload};
    Bytes encoded(packet.size());
    EncodeCommandPacket(packet, encoded.data());
    EXPECT_EQ(encoded, Hex(c.packet));

    const Bytes golden = Hex(c.packet);
    const std::optional<CommandPacket> decoded = DecodeCommandPacket(golden);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->linkTag, 2);
    EXPECT_EQ(decoded->deviceNumber, 7u);
    EXPECT_EQ(decoded->code, c.code);
    EXPECT_EQ(AsBytes(decoded->payload), payload);
  }
}

TEST(GoldenBytes, CommandPayloadsAndReplies) {
  EXPECT_EQ(AsBytes(EncodeImageLength(256)), Hex("00 01 00 00"));
  EXPECT_EQ(DecodeImageLength(Hex("00 01 00 00")), 256u);
  EXPECT_EQ(AsBytes(EncodeReplyWord(0)), Hex("00 00 00 00"));
  EXPECT_EQ(AsBytes(EncodeReplyWord(-1)), Hex("FF FF FF FF"));
  EXPECT_EQ(DecodeReplyWord(Hex("FE FF FF FF")), -2);

  EXPECT_EQ(AsBytes(EncodeProgramStatus({2, 100})), Hex("02 64"));
  const std::optional<ProgramStatus> status = DecodeProgramStatus(Hex("01 32"));
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->state, 1);
  EXPECT_EQ(status->percent, 50);

  EXPECT_EQ(AsBytes(EncodeCameraInfo("QMA TEST")), Hex(kInfoReply));
  EXPECT_EQ(DecodeCameraInfo(Hex(kInfoReply)), "QMA TEST");
}

}  // namespace
}  // namespace corvane::wire
