// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/sim/camera_wire.h"

namespace corvane::sim::test {
namespace {

using Kind = TransferFault::Kind;
using kit::test::OfKind;
using kit::test::Report;

// Plans faults on the simulated camera, then drives it with raw or framed transfers and checks
// both the status the host sees and the state the camera is left in. A block moves as an 8-byte
// header out, an 8-byte answer in, then data pieces of at most the step size, and faults are aimed
// at one of these phases.
class CameraFaults : public CameraWire {
 protected:
  void SetUp() override {
    CameraWire::SetUp();
    Attach(TestSettings());  // step size 4
  }
  // Runs two framed blocks, the request byte out and 8 bytes in, and is false if either fails. The
  // reply holds a 4-byte status followed by the number.
  bool DeviceNumber(Bytes* reply) { return Write({wire::REQ_DEVICE_NUMBER}) && Read(8, reply); }
  // The announced size and the data length must match or the camera refuses the data. The first
  // reply word is not checked here, since a refused announcement shows up as a nonzero second
  // word.
  void StartProgramming(std::uint32_t size) {
    Bytes word;
    ASSERT_TRUE(Command(wire::CMD_BEGIN_DOWNLOAD, LE32(size), 4, &word));
    ASSERT_TRUE(Command(wire::CMD_DOWNLOAD_DATA, Bytes(size, 0x5A), 4, &word));
    ASSERT_EQ(word, LE32(0));
  }
};

TEST_F(CameraFaults, FailedTransferStatusesAndTheCameraStartsOver) {
  const struct {
    Kind kind;
    LinkPhase phase;
    DWORD status;
  } cases[] = {{Kind::Stall, LinkPhase::Header, KIT_STALLED},
               {Kind::Error, LinkPhase::Answer, KIT_FAILURE},
               {Kind::Timeout, LinkPhase::Data, KIT_TIMEOUT},
               {Kind::Stall, LinkPhase::Data, KIT_STALLED}};
  for (const auto& c : cases) {
    camera_->FailTransfer({c.kind, c.phase});
    // Writing the request byte: header, answer, one data piece.
    DWORD status = Out(Header(-1));
    // Each step runs only while the previous one succeeded, so status ends up as the result of the
    // transfer that was struck: Header faults end at the first Out, Answer faults at the In, and
    // Data faults at the request byte.
    if (status == KIT_SUCCESS) {
      Bytes answer;
      status = In(8, &answer);
    }
    if (status == KIT_SUCCESS) status = Out({wire::REQ_DEVICE_NUMBER});
    EXPECT_EQ(status, c.status);
    Bytes reply;
    // No reset comes between the fault and this request, so the camera must have returned to
    // waiting for a header by itself.
    EXPECT_TRUE(DeviceNumber(&reply)) << "the lost framed transfer leaves the camera idle";
  }
  // Planned faults are not counted as mistakes of the host.
  EXPECT_EQ(camera_->Counters().protocolErrors, 0);
}

TEST_F(CameraFaults, StrikesTheChosenTransferOfAPhaseAndDirection) {
  // The final 1 lets one matching transfer pass before the fault strikes.
  camera_->FailTransfer({Kind::Stall, LinkPhase::Data, LinkDirection::In, 1});
  // A write's data pieces do not count; the second data piece read does.
  ASSERT_TRUE(Write(Packet(wire::CMD_READ_BACK)));
  // Ten bytes in steps of 4 would come as 4, 4 and 2, so the fault hits the middle piece.
  ASSERT_EQ(Announce(10), 4);
  Bytes piece;
  EXPECT_EQ(In(4, &piece), KIT_SUCCESS);
  EXPECT_EQ(In(4, &piece), KIT_STALLED);
  Bytes reply;
  EXPECT_TRUE(DeviceNumber(&reply)) << "struck once";
}

TEST_F(CameraFaults, ShortReadLeavesTheRestForTheNextRead) {
  // The last two values mean that no matching transfer is skipped and that one byte moves.
  camera_->FailTransfer({Kind::Short, LinkPhase::Data, LinkDirection::In, 0, 1});
  ASSERT_TRUE(Write({wire::REQ_DEVICE_NUMBER}));
  ASSERT_EQ(Announce(8), 4);
  Bytes piece;
  ASSERT_EQ(In(4, &piece), KIT_SUCCESS);
  EXPECT_EQ(piece, Bytes{0}) << "one byte moved";
  ASSERT_EQ(In(4, &piece), KIT_SUCCESS);
  // The reply is 00 00 00 00 07 00 00 00. One byte has gone, so this piece holds bytes 1 to 4 and
  // three bytes remain.
  EXPECT_EQ(piece, (Bytes{0, 0, 0, 7})) << "the camera goes on from what moved";
  // A host that took the short piece for a whole step thinks the read is over;
  // its next header comes while three bytes are still due.
  EXPECT_EQ(Out(Header(8)), KIT_STALLED);
  EXPECT_EQ(camera_->Counters().protocolErrors, 1);
}

TEST_F(CameraFaults, ShortHeaderIsDroppedAndTheAnswerReadStalls) {
  camera_->FailTransfer({Kind::Short, LinkPhase::Header, LinkDirection::Out, 0, 4});
  DWORD moved = 0;
  EXPECT_EQ(Out(Header(-1), &moved), KIT_SUCCESS);
  // The host sees success with 4 of 8 bytes moved, so only the count reveals the short transfer.
  EXPECT_EQ(moved, 4u);
  Bytes answer;
  EXPECT_EQ(In(8, &answer), KIT_STALLED) << "the camera still waits for a header";
  // The cut header is not an error in itself; the read that follows out of turn is the one
  // counted.
  EXPECT_EQ(camera_->Counters().protocolErrors, 1);
}

TEST_F(CameraFaults, IdentityStatusForSomeReplies) {
  // Status 5 is given to the next two replies, and the third goes back to 0.
  camera_->SetIdentityStatus(wire::REQ_DEVICE_NUMBER, 5, 2);
  for (std::uint8_t expected : {5, 5, 0}) {
    Bytes reply;
    ASSERT_TRUE(DeviceNumber(&reply));
    EXPECT_EQ(reply[0], expected);
    EXPECT_EQ(reply[4], 7) << "the value still comes";
  }
  Bytes tag;
  ASSERT_TRUE(Write({wire::REQ_LINK_TAG}) && Read(6, &tag));
  EXPECT_EQ(tag[0], 0) << "the other request is not affected";
}

TEST_F(CameraFaults, PlannedRefusalsOfTheDownloadCommands) {
  camera_->SetBeginDownloadReply(-7);
  Bytes word;
  ASSERT_TRUE(Command(wire::CMD_BEGIN_DOWNLOAD, LE32(16), 4, &word));
  // A planned refusal also prevents the announcement from being recorded, which is why the data
  // command below fails although its 16 bytes match.
  EXPECT_EQ(word, LE32(static_cast<std::uint32_t>(-7)));
  ASSERT_TRUE(Command(wire::CMD_DOWNLOAD_DATA, Bytes(16, 1), 4, &word));
  EXPECT_EQ(word, LE32(static_cast<std::uint32_t>(kDownloadNotAnnounced)))
      << "not announced after the refusal";

  // An empty optional brings back the normal reply, so only the data command is refused from here
  // on.
  camera_->SetBeginDownloadReply(std::nullopt);
  camera_->SetDownloadDataReply(-9);
  ASSERT_TRUE(Command(wire::CMD_BEGIN_DOWNLOAD, LE32(16), 4, &word));
  EXPECT_EQ(word, LE32(0));
  ASSERT_TRUE(Command(wire::CMD_DOWNLOAD_DATA, Bytes(16, 1), 4, &word));
  EXPECT_EQ(word, LE32(static_cast<std::uint32_t>(-9)));
  EXPECT_EQ(camera_->Programming().state, 0) << "a refused image is not programmed";
}

TEST_F(CameraFaults, ProgrammingThatMisbehaves) {
  camera_->StopProgrammingAt(60);
  camera_->SetDefectiveFlashByte(3);
  StartProgramming(10);
  // Far longer than programming takes, so the 60 comes from the planned stop and not from the
  // clock.
  clock_.Advance(100'000);
  Bytes status;
  ASSERT_TRUE(Command(wire::CMD_GET_PROGRAM_STATUS, {}, 2, &status));
  EXPECT_EQ(status, (Bytes{2, 60}));
  Bytes flash;
  ASSERT_TRUE(Command(wire::CMD_READ_BACK, {}, 10, &flash));
  // 60 per cent of 10 bytes is 6 written bytes, and the other four stay erased at 0xFF. Byte 3
  // reads back inverted: 0x5A becomes 0xA5.
  EXPECT_EQ(flash, (Bytes{0x5A, 0x5A, 0x5A, 0xA5, 0x5A, 0x5A, 0xFF, 0xFF, 0xFF, 0xFF}));

  camera_->StopProgrammingAt(std::nullopt);
  camera_->ReportProgramState(7);
  ASSERT_TRUE(Command(wire::CMD_GET_PROGRAM_STATUS, {}, 2, &status));
  // Without the stop the elapsed time already gives 100 per cent; the planned 7 replaces the state
  // byte alone.
  EXPECT_EQ(status, (Bytes{7, 100}));
}

TEST_F(CameraFaults, ADefectiveCellReadsInvertedWhateverItHolds) {
  camera_->SetDefectiveFlashByte(1);
  camera_->SetDefectiveFlashByte(6);
  camera_->PreloadFlash({1, 2, 3, 4});
  Bytes flash;
  ASSERT_TRUE(Command(wire::CMD_READ_BACK, {}, 8, &flash));
  EXPECT_EQ(flash, (Bytes{1, 0xFD, 3, 4, 0xFF, 0xFF, 0x00, 0xFF}));
  EXPECT_EQ(camera_->Flash(2), (Bytes{1, 0xFD}));
}

class LateCamera : public CameraWire {
 protected:
  void SetUp() override {
    CameraWire::SetUp();
    CameraSettings settings = TestSettings();
    settings.identityDelayMs = 20000;
    Attach(settings);
  }
};

TEST_F(LateCamera, WaitsBeforeEachIdentityReplyAndNothingElse) {
  clock_.ClearSleeps();
  Bytes reply;
  ASSERT_TRUE(Write({wire::REQ_DEVICE_NUMBER}) && Read(8, &reply));
  EXPECT_EQ(reply, (Bytes{0, 0, 0, 0, 7, 0, 0, 0}));
  ASSERT_TRUE(Write({wire::REQ_LINK_TAG}) && Read(6, &reply));
  ASSERT_TRUE(Command(wire::CMD_GET_INFO, {}, 30, &reply));
  // A request whose reply a reset dropped is not waited for.
  ASSERT_TRUE(Write({wire::REQ_DEVICE_NUMBER}));
  ASSERT_EQ(Reset(), KIT_SUCCESS);
  ASSERT_TRUE(Command(wire::CMD_GET_PROGRAM_STATUS, {}, 2, &reply));
  EXPECT_EQ(clock_.Sleeps(), (std::vector<std::uint32_t>{20000, 20000}));
}

TEST_F(CameraFaults, UnplugsItselfAtTheChosenCommand) {
  // Two commands are let through and the third pulls the plug. That third one is still counted,
  // hence 3 below.
  camera_->UnplugAtCommand(wire::CMD_GET_PROGRAM_STATUS, 2);
  Bytes status;
  ASSERT_TRUE(Command(wire::CMD_GET_PROGRAM_STATUS, {}, 2, &status));
  ASSERT_TRUE(Command(wire::CMD_GET_PROGRAM_STATUS, {}, 2, &status));
  EXPECT_FALSE(Write(Packet(wire::CMD_GET_PROGRAM_STATUS)));
  EXPECT_FALSE(bus_.IsPlugged(deviceId_));
  EXPECT_EQ(camera_->Counters().commands.at(wire::CMD_GET_PROGRAM_STATUS), 3);
  const std::vector<Report> removals = OfKind(log_.WaitFor(5), Report::Kind::Detach);
  // The removal is reported exactly once, and for the handle the fixture holds.
  ASSERT_EQ(removals.size(), 1u);
  EXPECT_EQ(removals[0].handle, handle_);
}

TEST_F(CameraFaults, UnplugsItselfAtAChosenTransfer) {
  camera_->FailTransfer({Kind::Unplug, LinkPhase::Answer});
  // The header still goes through, because the fault waits for the answer phase.
  EXPECT_EQ(Out(Header(-1)), KIT_SUCCESS);
  Bytes answer;
  EXPECT_EQ(In(8, &answer), KIT_DEVICE_GONE);
  EXPECT_FALSE(bus_.IsPlugged(deviceId_));
}

TEST_F(CameraFaults, StalledResetChangesNothing) {
  camera_->StallResets(1);
  // Leaves the camera waiting for 9 bytes in steps of 4. After the stalled reset, the 8-byte
  // header is taken as an oversized piece and stalls, which itself returns the link to idle, so
  // the next Announce works.
  ASSERT_EQ(Announce(-9), 4);
  EXPECT_EQ(Reset(), KIT_STALLED);
  EXPECT_EQ(Out(Header(8)), KIT_STALLED) << "still in the write's data phase";
  EXPECT_EQ(Announce(-9), 4);
  EXPECT_EQ(Reset(), KIT_SUCCESS);
  Bytes reply;
  EXPECT_TRUE(DeviceNumber(&reply));
  // The stalled reset is counted as well.
  EXPECT_EQ(camera_->Counters().resets, 2);
}

TEST_F(CameraFaults, FaultsMayBePlannedWhileTheHostTalks) {
  std::atomic<bool> stop{false};
  std::thread planner([&] {
    while (!stop) {
      camera_->SetIdentityStatus(wire::REQ_LINK_TAG, 3, 1);
      // Headers travel out, so a header fault aimed at inward transfers has nothing to strike. The
      // status above belongs to the link tag request, which this test does not send.
      camera_->FailTransfer({Kind::Timeout, LinkPhase::Header, LinkDirection::In});
      (void)camera_->Counters();
      (void)camera_->Flash(16);
      std::this_thread::yield();
    }
  });
  int answered = 0;
  for (int i = 0; i < 200; ++i) {
    Bytes reply;
    // Failures are counted rather than asserted, because leaving the test here would destroy a
    // joinable thread and end the program.
    answered += DeviceNumber(&reply) ? 1 : 0;
  }
  stop = true;
  planner.join();
  // The planned faults never match these transfers: every request is answered.
  EXPECT_EQ(answered, 200);
}

}  // namespace
}  // namespace corvane::sim::test
