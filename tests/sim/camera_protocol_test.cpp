// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>

#include "sim/camera_descriptors.h"
#include "tests/sim/camera_wire.h"
#include "wire/usb_ids.h"

namespace corvane::sim::test {
namespace {

// Checks what the camera replies to whole blocks: identity requests, command packets and the
// download commands. The device number and link tag consist of differing bytes, so a wrong byte
// order or a mixed-up field shows in the replies.
class CameraProtocol : public CameraWire {
 protected:
  void SetUp() override {
    CameraWire::SetUp();
    CameraSettings settings = TestSettings();
    settings.deviceNumber = 0x12345678;
    settings.linkTag = 0xBEEF;
    Attach(settings);
  }
};

TEST_F(CameraProtocol, IdentityRequestsAnswerStatusAndValue) {
  Bytes reply;
  ASSERT_TRUE(Write({wire::REQ_DEVICE_NUMBER}) && Read(8, &reply));
  // A 4-byte status of 0, then 0x12345678 low byte first.
  EXPECT_EQ(reply, (Bytes{0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12}));
  ASSERT_TRUE(Write({wire::REQ_LINK_TAG}) && Read(6, &reply));
  // The link tag has two bytes, which makes this reply 6 bytes long instead of 8.
  EXPECT_EQ(reply, (Bytes{0, 0, 0, 0, 0xEF, 0xBE}));
  const CameraCounters counters = camera_->Counters();
  EXPECT_EQ(counters.identityRequests.at(wire::REQ_DEVICE_NUMBER), 1);
  EXPECT_EQ(counters.identityRequests.at(wire::REQ_LINK_TAG), 1);
}

TEST_F(CameraProtocol, GetInfoAnswersTheThirtyByteText) {
  Bytes reply;
  ASSERT_TRUE(Command(wire::CMD_GET_INFO, {}, 30, &reply));
  const std::string text = DefaultCameraInfo(2);
  Bytes expected(text.begin(), text.end());
  // The text is shorter than the reply, and the rest is filled with zeros.
  expected.resize(30, 0);
  EXPECT_EQ(reply, expected);
  EXPECT_EQ(camera_->Counters().commands.at(wire::CMD_GET_INFO), 1);
}

TEST_F(CameraProtocol, DefaultInfoTextsNameTheirFamily) {
  const char* tags[] = {"QMC", "QME", "QMA"};
  for (int family = 0; family < 3; ++family) {
    const std::string text = DefaultCameraInfo(family);
    EXPECT_LT(text.size(), 24u) << "the text must end before byte 24";
    for (int other = 0; other < 3; ++other) {
      // Each text must contain its own tag and neither of the other two.
      EXPECT_EQ(text.find(tags[other]) != std::string::npos, other == family) << text;
    }
  }
  // A number outside 0 to 2 still gives a text, but one without a known tag.
  for (const char* tag : tags) EXPECT_EQ(DefaultCameraInfo(3).find(tag), std::string::npos);
}

TEST_F(CameraProtocol, PacketsThatAreNotForItLeaveNoReply) {
  Bytes wrongTag = Packet(wire::CMD_GET_INFO);
  // Byte 0 is the marker, bytes 1 and 2 the link tag, and bytes 3 to 6 the device number. Flipping
  // one bit makes the field differ whatever its value is.
  wrongTag[1] ^= 1;
  Bytes wrongNumber = Packet(wire::CMD_GET_INFO);
  wrongNumber[6] ^= 1;
  Bytes wrongMarker = Packet(wire::CMD_GET_INFO);
  wrongMarker[0] = 0x4E;
  const struct {
    const char* name;
    Bytes packet;
    // The size a proper reply would have, so a refused read means there is no reply and not that
    // the size was wrong.
    std::uint32_t replySize;
  } cases[] = {
      {"wrong linkTag", wrongTag, 30},
      {"wrong deviceNumber", wrongNumber, 30},
      {"wrong marker", wrongMarker, 30},
      {"unknown code", Packet(0x4018), 30},
      {"payload on a command without one", Packet(wire::CMD_GET_PROGRAM_STATUS, {1}), 2},
      {"short length word", Packet(wire::CMD_BEGIN_DOWNLOAD, {1, 0, 0}), 4},
      {"unknown request byte", Bytes{0x41}, 8},
  };
  int refused = 0;
  for (const auto& c : cases) {
    // The transfer itself succeeds because framing does not look at the content; the refusal shows
    // only in the missing reply.
    ASSERT_TRUE(Write(c.packet)) << c.name;
    EXPECT_EQ(Announce(static_cast<std::int32_t>(c.replySize)), 0) << c.name;
    EXPECT_EQ(camera_->Counters().refusedBlocks, ++refused) << c.name;
  }
  // Refused packets are not counted as commands, even when their code is a known one.
  EXPECT_TRUE(camera_->Counters().commands.empty());
}

TEST_F(CameraProtocol, ReplyMustBeReadWithItsOwnSize) {
  ASSERT_TRUE(Write(Packet(wire::CMD_GET_PROGRAM_STATUS)));
  // The waiting reply has 2 bytes, and a read of 30 is refused rather than cut short.
  EXPECT_EQ(Announce(30), 0);
  ASSERT_TRUE(Write(Packet(wire::CMD_GET_PROGRAM_STATUS)));
  ASSERT_TRUE(Write({wire::REQ_LINK_TAG}));
  Bytes reply;
  // The waiting reply is now the 6-byte link tag, so a 2-byte read no longer fits.
  EXPECT_FALSE(Read(2, &reply)) << "a new block replaced the unread reply";
}

TEST_F(CameraProtocol, BeginDownloadAcceptsWhatFitsTheFlash) {
  const struct {
    std::uint32_t length;
    std::int32_t word;
  } cases[] = {{1, kDownloadAccepted},
               {1024, kDownloadAccepted},
               {1025, kDownloadTooLarge},
               {0, kDownloadTooLarge}};
  // 1024 bytes fill the flash exactly. A length of 0 is turned down with the same code as one that
  // is too large.
  for (const auto& c : cases) {
    Bytes reply;
    ASSERT_TRUE(Command(wire::CMD_BEGIN_DOWNLOAD, LE32(c.length), 4, &reply));
    EXPECT_EQ(reply, LE32(static_cast<std::uint32_t>(c.word))) << c.length;
  }
}

TEST_F(CameraProtocol, DownloadDataNeedsTheAnnouncedLength) {
  Bytes reply;
  // No length has been announced yet, so the data is refused whatever its size.
  ASSERT_TRUE(Command(wire::CMD_DOWNLOAD_DATA, Bytes(16, 1), 4, &reply));
  EXPECT_EQ(reply, LE32(static_cast<std::uint32_t>(kDownloadNotAnnounced)));
  ASSERT_TRUE(Command(wire::CMD_BEGIN_DOWNLOAD, LE32(16), 4, &reply));
  // One byte less than announced is refused outright and not programmed in part.
  ASSERT_TRUE(Command(wire::CMD_DOWNLOAD_DATA, Bytes(15, 1), 4, &reply));
  EXPECT_EQ(reply, LE32(static_cast<std::uint32_t>(kDownloadLengthMismatch)));
  ASSERT_TRUE(Command(wire::CMD_GET_PROGRAM_STATUS, {}, 2, &reply));
  EXPECT_EQ(reply, (Bytes{0, 0})) << "nothing was programmed";
  // A refused data command also ends the announcement.
  ASSERT_TRUE(Command(wire::CMD_DOWNLOAD_DATA, Bytes(16, 1), 4, &reply));
  EXPECT_EQ(reply, LE32(static_cast<std::uint32_t>(kDownloadNotAnnounced)));
}

TEST_F(CameraProtocol, ReadBackTakesItsSizeFromTheReadHeader) {
  Bytes reply;
  // The packet carries no length; the camera learns it from the header of the read that follows.
  // Nothing has been programmed, so all 1024 bytes are 0xFF.
  ASSERT_TRUE(Command(wire::CMD_READ_BACK, {}, 1024, &reply));
  EXPECT_EQ(reply, Bytes(1024, 0xFF));
  ASSERT_TRUE(Write(Packet(wire::CMD_READ_BACK)));
  EXPECT_EQ(Announce(1025), 0) << "more than the flash holds";
}

// Uses a packet spelled out byte by byte instead of the Packet helper, so a layout mistake shared
// by helper and camera would still be noticed. The camera is called directly, without a bus or a
// handle.
TEST(CameraWireFormat, SpecimenPacketIsUnderstood) {
  CameraSettings settings = SettingsForFamily(0, 7);
  settings.linkTag = 2;
  // A step of 16 lets the 9-byte packet pass in one piece.
  settings.stepSize = 16;
  VirtualCamera camera(settings);
  // 4F 02 00 07 00 00 00 22 40: CMD_GET_PROGRAM_STATUS to linkTag 2, deviceNumber 7.
  const Bytes packet{0x4F, 0x02, 0x00, 0x07, 0x00, 0x00, 0x00, 0x22, 0x40};
  const Bytes header = Header(-9);
  std::uint8_t answer[8];
  ASSERT_EQ(camera.BulkOut(kLinkOutEndpoint, header.data(), 8).kind, kit::PeerAnswer::Kind::Ok);
  // The answer has to be fetched before the camera will take data.
  ASSERT_EQ(camera.BulkIn(kLinkInEndpoint, answer, 8).moved, 8u);
  EXPECT_EQ(camera.BulkOut(kLinkOutEndpoint, packet.data(), 9).moved, 9u);
  EXPECT_EQ(camera.Counters().commands.at(wire::CMD_GET_PROGRAM_STATUS), 1);
}

TEST(CameraDescriptors, OfferInterfaceThreeWithABulkPair) {
  const kit::DeviceInfo info = CameraDescriptors(wire::kCameraProductIds.back());
  EXPECT_EQ(info.device.idVendor, wire::kCameraVendorId);
  EXPECT_EQ(info.device.idProduct, wire::kCameraProductIds.back());
  ASSERT_EQ(info.interfaces.size(), 4u);
  EXPECT_EQ(info.configuration.bNumInterfaces, 4);
  const kit::InterfaceInfo& link = info.interfaces[3];
  EXPECT_EQ(link.number, wire::kCameraInterfaceNumber);
  // The endpoints are looked up in the active alternate setting, and the order is checked too: out
  // first, then in.
  const auto& endpoints = link.altSettings.at(link.activeAltSetting).endpoints;
  ASSERT_EQ(endpoints.size(), 2u);
  EXPECT_EQ(endpoints[0].bEndpointAddress, kLinkOutEndpoint);
  EXPECT_EQ(endpoints[1].bEndpointAddress, kLinkInEndpoint);
  // In USB descriptors, a transfer type of 2 means bulk.
  EXPECT_EQ(endpoints[0].bmAttributes, 2);
  EXPECT_EQ(endpoints[1].bmAttributes, 2);
  // Adds up the descriptor lengths: 9 for the configuration, 9 per interface and 7 per endpoint.
  // Four interfaces give 45 before endpoints. Only the first alternate setting of each interface
  // is counted, so adding others means changing this sum.
  std::uint16_t total = 9;
  for (const auto& i : info.interfaces) total += 9 + 7 * i.altSettings[0].endpoints.size();
  EXPECT_EQ(info.configuration.wTotalLength, total);
}

}  // namespace
}  // namespace corvane::sim::test
