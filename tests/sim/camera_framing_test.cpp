// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "sim/camera_descriptors.h"
#include "tests/sim/camera_wire.h"

namespace corvane::sim::test {
namespace {

// Drives the block framing by hand: a signed length goes out in a header, the camera answers with
// its step size or a refusal, and the data follows in pieces. The tests check piece sizes,
// refusals, stalls and the return to idle, mostly through small requests whose reply sizes are
// known.
class CameraFraming : public CameraWire {
 protected:
  void SetUp() override {
    CameraWire::SetUp();
    Attach(TestSettings());  // step size 4
  }
};

TEST_F(CameraFraming, ReadsInStepsOfTheAnsweredSize) {
  // A 10-byte read-back of an erased flash, exactly as the host would do it.
  ASSERT_TRUE(Write(Packet(wire::CMD_READ_BACK)));
  EXPECT_EQ(Out(Header(10)), KIT_SUCCESS);
  // A positive length asks for a read, and it is stored low byte first.
  EXPECT_EQ(Header(10), (Bytes{0x0A, 0, 0, 0, 0, 0, 0, 0}));
  Bytes answer;
  ASSERT_EQ(In(8, &answer), KIT_SUCCESS);
  // The first four bytes are the step size, 4 here.
  EXPECT_EQ(answer, (Bytes{4, 0, 0, 0, 0, 0, 0, 0}));
  std::vector<std::size_t> pieces;
  Bytes data;
  for (int i = 0; i < 3; ++i) {
    Bytes piece;
    // The host may offer a larger buffer; the camera sends at most a step.
    ASSERT_EQ(In(8, &piece), KIT_SUCCESS);
    pieces.push_back(piece.size());
    data.insert(data.end(), piece.begin(), piece.end());
  }
  // Ten bytes at a step of 4 leave 2 for the last piece, even though the buffer offered was 8.
  EXPECT_EQ(pieces, (std::vector<std::size_t>{4, 4, 2}));
  EXPECT_EQ(data, Bytes(10, 0xFF));
  EXPECT_EQ(camera_->Counters().protocolErrors, 0);
}

TEST_F(CameraFraming, TakesWritesInStepsAndActsOnTheWholeBlock) {
  const Bytes packet = Packet(wire::CMD_GET_PROGRAM_STATUS);
  ASSERT_EQ(packet.size(), 9u);
  // A negative length announces a write. As a 32-bit value, -9 is 0xFFFFFFF7, sent low byte first.
  EXPECT_EQ(Header(-9), (Bytes{0xF7, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
  EXPECT_EQ(Announce(-9), 4);
  // The nine bytes go as 4, 4 and 1, and the camera acts once the ninth has arrived.
  EXPECT_EQ(Out(Bytes(packet.begin(), packet.begin() + 4)), KIT_SUCCESS);
  EXPECT_EQ(Out(Bytes(packet.begin() + 4, packet.begin() + 8)), KIT_SUCCESS);
  EXPECT_TRUE(camera_->Counters().commands.empty()) << "nothing happens before the last piece";
  EXPECT_EQ(Out(Bytes(packet.begin() + 8, packet.end())), KIT_SUCCESS);
  EXPECT_EQ(camera_->Counters().commands.at(wire::CMD_GET_PROGRAM_STATUS), 1);
  Bytes reply;
  ASSERT_TRUE(Read(2, &reply));
  EXPECT_EQ(reply, (Bytes{0, 0})) << "no programming yet";
}

TEST_F(CameraFraming, StepLargerThanTheBlockMovesItInOnePiece) {
  CameraSettings settings = TestSettings();
  settings.stepSize = 64;
  Attach(settings);
  ASSERT_TRUE(Write({0x40}));
  // The answer is the configured step and is not cut down to the 8 bytes of the block.
  EXPECT_EQ(Announce(8), 64);
  Bytes reply;
  ASSERT_EQ(In(64, &reply), KIT_SUCCESS);
  EXPECT_EQ(reply.size(), 8u);
  EXPECT_EQ(Announce(8), 0) << "the reply was read: a second read is refused";
}

TEST_F(CameraFraming, RefusesWhatItCannotTake) {
  EXPECT_EQ(Announce(0), 0) << "an empty block";
  EXPECT_EQ(Announce(6), 0) << "a read with no reply waiting";
  // 9 bytes is the size of a packet without payload, so 1033 is the longest write for a 1024-byte
  // flash and 1034 is refused.
  EXPECT_EQ(Announce(-static_cast<std::int32_t>(1024 + 9 + 1)), 0) << "more than the flash holds";
  // This value has no positive counterpart in 32 bits, so negating it at that width would not give
  // a length.
  EXPECT_EQ(Announce(std::numeric_limits<std::int32_t>::min()), 0) << "the longest write";
  EXPECT_EQ(Announce(std::numeric_limits<std::int32_t>::max()), 0) << "the longest read";
  EXPECT_EQ(Announce(-(1024 + 9)), 4) << "an image filling the flash fits";
  // The accepted 1033-byte write is still open, so the link has to be brought back to idle before
  // the next header.
  EXPECT_EQ(Reset(), KIT_SUCCESS);
  // After a refusal the camera waits for the next header.
  ASSERT_TRUE(Write({0x42}));
  Bytes reply;
  EXPECT_FALSE(Read(8, &reply)) << "the link tag reply has 6 bytes, not 8";
  // A refusal is an ordinary answer and does not count as a protocol error.
  EXPECT_EQ(camera_->Counters().protocolErrors, 0);
}

TEST_F(CameraFraming, StepSizeFromTheSettingsMayRefuseEverything) {
  for (std::int32_t step : {0, -4}) {
    CameraSettings settings = TestSettings();
    settings.stepSize = step;
    Attach(settings);
    // A step of 0 or below is passed on as it stands and opens no data phase. The second Announce
    // would stall if the camera were expecting data.
    EXPECT_EQ(Announce(-1), step);
    EXPECT_EQ(Announce(-1), step) << "and the camera waits for a header again";
    EXPECT_TRUE(camera_->Counters().identityRequests.empty());
  }
}

TEST_F(CameraFraming, OutOfSequenceTransfersStallAndTheLinkStartsOver) {
  // Each function first brings the link into a certain phase, then returns the status of the one
  // transfer that does not belong there.
  struct Case {
    const char* name;
    std::function<DWORD()> wrongStep;
  } cases[] = {
      {"short header", [this] { return Out(Bytes(7, 0)); }},
      {"read while waiting for a header",
       [this] {
         Bytes b;
         return In(8, &b);
       }},
      {"write while the answer is due",
       [this] {
         Out(Header(-1));
         // Eight bytes would make a complete header, so the phase is what is wrong and not the
         // size.
         return Out(Bytes(8, 0));
       }},
      {"answer read into too small a buffer",
       [this] {
         Out(Header(-1));
         Bytes b;
         return In(4, &b);
       }},
      {"read during a write",
       [this] {
         Announce(-2);
         Bytes b;
         return In(2, &b);
       }},
      {"piece larger than the step",
       [this] {
         Announce(-9);
         // Five bytes fit into the announced 9 but exceed the step of 4.
         return Out(Bytes(5, 0));
       }},
      {"piece beyond the block",
       [this] {
         Announce(-2);
         // Three bytes are within the step but exceed the announced 2.
         return Out(Bytes(3, 0));
       }},
      {"write during a read",
       [this] {
         Write({0x40});
         Announce(8);
         return Out(Bytes(4, 0));
       }},
  };
  int errors = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(c.wrongStep(), KIT_STALLED) << c.name;
    // The count must rise by exactly one per case, so the steps leading up to the wrong transfer
    // add none.
    EXPECT_EQ(camera_->Counters().protocolErrors, ++errors) << c.name;
    // No reset needed: the camera waits for a header.
    Bytes reply;
    EXPECT_TRUE(Write({0x40}) && Read(8, &reply)) << c.name;
  }
}

TEST_F(CameraFraming, ResetReturnsToIdleMidTransfer) {
  ASSERT_TRUE(Write({0x40}));
  ASSERT_EQ(Announce(8), 4);
  Bytes piece;
  ASSERT_EQ(In(4, &piece), KIT_SUCCESS);
  EXPECT_EQ(Reset(), KIT_SUCCESS);
  // The reset drops the reply as a whole, so it can be neither resumed nor read again from the
  // start.
  EXPECT_EQ(Announce(8), 0) << "the rest of the reply was dropped";

  ASSERT_EQ(Announce(-9), 4);
  // An unfinished packet. Were these four bytes kept, the request after the reset would be read as
  // their continuation.
  ASSERT_EQ(Out(Bytes(4, 0x4F)), KIT_SUCCESS);
  EXPECT_EQ(Reset(), KIT_SUCCESS);
  Bytes reply;
  EXPECT_TRUE(Write({0x42}) && Read(6, &reply));
  EXPECT_EQ(camera_->Counters().resets, 2);
  EXPECT_EQ(camera_->Counters().protocolErrors, 0);
}

TEST_F(CameraFraming, OtherControlRequestsStallAndTheStatusEndpointStaysSilent) {
  // A vendor request addressed to an interface, with the interface number 2 in bytes 4 and 5, low
  // byte first.
  const std::uint8_t otherInterface[8] = {0x41, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
  DWORD moved = 0;
  EXPECT_EQ(WDU_TransferDefaultPipe(handle_, 0, 0, nullptr, 0, &moved, otherInterface, 1000),
            KIT_STALLED);
  // The stalled request must not be mistaken for a link reset.
  EXPECT_EQ(camera_->Counters().resets, 0);
  std::uint8_t status[16];
  // Asks the camera object directly, without going through the host's transfer call.
  EXPECT_EQ(camera_->BulkIn(kStatusEndpoint, status, 16).kind, kit::PeerAnswer::Kind::Timeout);
}

}  // namespace
}  // namespace corvane::sim::test
