// SPDX-License-Identifier: Apache-2.0
// Identity requests and commands against virtual cameras recorded by the
// registry: attempts, resets, packet bytes and the command operations.
#include "link/commands.h"
#include "link/identity_requests.h"

#include <gtest/gtest.h>

#include "platform/memory/heap.h"
#include "platform/testing/heap_failures.h"
#include "tests/link/link_fixture.h"
#include "wire/command_packet.h"

namespace corvane {
namespace {

using sim::LinkDirection;
using sim::LinkPhase;
using sim::TransferFault;

// Sends identity requests and commands to camera 7 on the simulated bus and judges them by result
// code, by the resets and bytes in the trace, and by the camera's own command counters. SetUp
// leaves an attached camera, its driver handle and empty logs. Faults are queued on the camera
// before the call that is to meet them. The cases expect two attempts at most, with a reset after
// each failed one; a stall ends a command at its first attempt, but not an identity request.
class ProtocolTest : public LinkFixture {
 protected:
  // The order matters: Attach waits for a message that needs the open connection, HandleOf needs
  // the recorded camera, and clearing last keeps the traffic of attaching out of the counts.
  void SetUp() override {
    Open();
    camera_ = Attach(Camera(7, 2));
    handle_ = HandleOf(7);
    ClearLogs();
  }
  // The bytes of every framed write's data, in order.
  std::vector<Bytes> WrittenBlocks() const {
    std::vector<Bytes> blocks;
    const auto bulk = Bulk();
    // Byte 3 is the top byte of a little-endian length, 0xFF for a small negative one: -9 is F7 FF
    // FF FF. The bound leaves room for the answer and at least one data transfer.
    for (std::size_t i = 0; i + 2 < bulk.size(); ++i) {
      // A write is: header (negative length) out, answer in, data out.
      if (bulk[i].bytes.size() == 8 && !bulk[i].in && bulk[i].bytes[3] == 0xFF) {
        Bytes block;
        // Data may span several transfers. It ends at the next IN transfer or at an 8-byte one,
        // which counts as the next header.
        for (std::size_t j = i + 2; j < bulk.size() && !bulk[j].in && bulk[j].bytes.size() != 8;
             ++j)
          block.insert(block.end(), bulk[j].bytes.begin(), bulk[j].bytes.end());
        blocks.push_back(block);
      }
    }
    return blocks;
  }

  std::shared_ptr<sim::VirtualCamera> camera_;
  WDU_DEVICE_HANDLE handle_ = nullptr;
};

TEST_F(ProtocolTest, IdentityRequestsReadTheCamerasValues) {
  std::uint32_t deviceNumber = 0;
  std::uint16_t linkTag = 0;
  EXPECT_EQ(QueryDeviceNumber(handle_, &deviceNumber), kOk);
  EXPECT_EQ(QueryLinkTag(handle_, &linkTag), kOk);
  EXPECT_EQ(deviceNumber, 7u);
  EXPECT_EQ(linkTag, 2);
  EXPECT_EQ(Resets(), 0);
  // Each request is a single byte, 0x40 for the device number and 0x42 for the link tag, and is
  // written once as nothing failed.
  EXPECT_EQ(WrittenBlocks(), (std::vector<Bytes>{{0x40}, {0x42}}));
}

// One failure is made good by the second attempt; two give kFail. A stall is retried here like
// other failures.
TEST_F(ProtocolTest, IdentityRequestAttempts) {
  struct Case {
    const char* name;
    std::function<void(sim::VirtualCamera&)> fault;
    ResultCode expected;
    int resets;
  };
  const Case cases[] = {
      {"status word once", [](auto& c) { c.SetIdentityStatus(0x40, 5, 1); }, kOk, 1},
      {"status word twice", [](auto& c) { c.SetIdentityStatus(0x40, 5, 2); }, kFail, 2},
      {"request write stalls",
       [](auto& c) {
         c.FailTransfer({TransferFault::Kind::Stall, LinkPhase::Header});
       },
       kOk, 1},
      {"reply read stalls twice",
       [](auto& c) {
         c.FailTransfer({TransferFault::Kind::Stall, LinkPhase::Data, LinkDirection::In});
         c.FailTransfer({TransferFault::Kind::Stall, LinkPhase::Data, LinkDirection::In});
       },
       kFail, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLogs();
    c.fault(*camera_);
    // A failed request must leave the output as it was, which this start value reveals.
    std::uint32_t deviceNumber = 0xDEAD;
    EXPECT_EQ(QueryDeviceNumber(handle_, &deviceNumber), c.expected);
    EXPECT_EQ(deviceNumber, Succeeded(c.expected) ? 7u : 0xDEADu);
    EXPECT_EQ(Resets(), c.resets);
  }
}

TEST_F(ProtocolTest, IdentityRequestWithMissingArgumentsSendsNothing) {
  std::uint32_t deviceNumber = 0;
  std::uint16_t linkTag = 0;
  EXPECT_EQ(QueryDeviceNumber(nullptr, &deviceNumber), kFail);
  EXPECT_EQ(QueryDeviceNumber(handle_, nullptr), kFail);
  EXPECT_EQ(QueryLinkTag(handle_, nullptr), kFail);
  EXPECT_EQ(QueryLinkTag(nullptr, &linkTag), kFail);
  EXPECT_TRUE(trace_.Records().empty());
}

// A packet starts with 0x4F, the link tag 2 as 02 00 and the device number 7 as 07 00 00 00, then
// two bytes that differ by command. Payload follows from byte 9: the download first announces its
// length, 256 as 00 01 00 00, and then sends the image in a second packet.
TEST_F(ProtocolTest, PacketBytes) {
  ProgramStatus status{};
  ASSERT_EQ(QueryProgramStatus(7, &status), kOk);
  const Bytes image(256, 0xA5);
  ASSERT_EQ(DownloadImage(7, image.data(), 256), kOk);

  const auto blocks = WrittenBlocks();
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0], (Bytes{0x4F, 0x02, 0x00, 0x07, 0x00, 0x00, 0x00, 0x22, 0x40}));
  EXPECT_EQ(blocks[1],
            (Bytes{0x4F, 0x02, 0x00, 0x07, 0x00, 0x00, 0x00, 0x19, 0x80, 0x00, 0x01, 0x00, 0x00}));
  ASSERT_EQ(blocks[2].size(), 9u + 256u);
  EXPECT_EQ(Bytes(blocks[2].begin(), blocks[2].begin() + 9),
            (Bytes{0x4F, 0x02, 0x00, 0x07, 0x00, 0x00, 0x00, 0x20, 0x88}));
  EXPECT_EQ(Bytes(blocks[2].begin() + 9, blocks[2].end()), image);
}

TEST_F(ProtocolTest, SendCommandAttemptsAndResets) {
  struct Case {
    const char* name;
    std::function<void(sim::VirtualCamera&)> fault;
    ResultCode expected;
    int resets;
    // Tells whether the packet arrived: a stalled write leaves 0, while a stalled reply comes
    // after the camera has taken the command, so 1.
    int statusCommandsSeen;
  };
  const Case cases[] = {
      {"no fault", [](auto&) {}, kOk, 0, 1},
      {"packet write stalls",
       [](auto& c) {
         c.FailTransfer({TransferFault::Kind::Stall, LinkPhase::Data, LinkDirection::Out});
       },
       kAbort, 1, 0},
      {"reply read stalls",
       [](auto& c) {
         c.FailTransfer({TransferFault::Kind::Stall, LinkPhase::Data, LinkDirection::In});
       },
       kAbort, 1, 1},
      {"reply read fails twice",
       [](auto& c) {
         c.FailTransfer({TransferFault::Kind::Error, LinkPhase::Data, LinkDirection::In});
         c.FailTransfer({TransferFault::Kind::Error, LinkPhase::Data, LinkDirection::In});
       },
       kFail, 2, 2},
      {"failure then success",
       [](auto& c) {
         c.FailTransfer({TransferFault::Kind::Timeout, LinkPhase::Answer});
       },
       kOk, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ClearLogs does not touch the camera's counters, which run on across the cases, so only the
    // difference counts.
    auto before = camera_->Counters().commands[wire::CMD_GET_PROGRAM_STATUS];
    ClearLogs();
    c.fault(*camera_);
    std::uint8_t reply[2];
    EXPECT_EQ(SendCommand(7, wire::CMD_GET_PROGRAM_STATUS, nullptr, reply, 0, 2), c.expected);
    EXPECT_EQ(Resets(), c.resets);
    EXPECT_EQ(camera_->Counters().commands[wire::CMD_GET_PROGRAM_STATUS] - before,
              c.statusCommandsSeen);
  }
}

TEST_F(ProtocolTest, UnrecordedCameraGetsNothing) {
  std::uint8_t reply[2];
  EXPECT_EQ(SendCommand(8, wire::CMD_GET_PROGRAM_STATUS, nullptr, reply, 0, 2), kFail);
  EXPECT_TRUE(trace_.Records().empty());
}

TEST_F(ProtocolTest, NoMemoryForThePacket) {
  std::uint8_t info[30];
  {
    // Skips no allocation and fails the next two, one for each attempt. Both attempts still reset,
    // though nothing reaches the bulk pipes.
    heap::ScopedAllocationFailure both(0, 2);
    EXPECT_EQ(SendCommand(7, wire::CMD_GET_INFO, nullptr, info, 0, 30), kOutOfMemory);
  }
  EXPECT_EQ(Resets(), 2);
  EXPECT_TRUE(Bulk().empty());

  ClearLogs();
  {
    heap::ScopedAllocationFailure both(0, 2);
    // The info query reports the same shortage as a plain kFail.
    EXPECT_EQ(QueryCameraInfo(7, info), kFail);
  }
  ClearLogs();
  {
    heap::ScopedAllocationFailure first(0, 1);
    EXPECT_EQ(QueryCameraInfo(7, info), kOk);
  }
  EXPECT_EQ(Resets(), 1);
}

// The first attempt fails for memory before it touches the bus, so the queued header error waits
// for the second. The result stays that of the first attempt.
TEST_F(ProtocolTest, NoMemoryThenPlainFailureStaysOutOfMemory) {
  camera_->FailTransfer({TransferFault::Kind::Error, LinkPhase::Header});
  heap::ScopedAllocationFailure first(0, 1);
  std::uint8_t reply[2];
  EXPECT_EQ(SendCommand(7, wire::CMD_GET_PROGRAM_STATUS, nullptr, reply, 0, 2), kOutOfMemory);
  EXPECT_EQ(Resets(), 2);
}

// With the 9 bytes before the payload, 0x7FFFFFFF - 8 makes 0x80000000, one more than a signed
// 32-bit length holds, and 0xFFFFFFFF would wrap round to 8. The refusal must come before any
// allocation or read of the data, as the buffer is one byte long.
TEST_F(ProtocolTest, LengthsTheFramingCannotCarryFailAtOnce) {
  std::uint8_t byte = 0;
  const long calls = heap::AllocationCalls();
  EXPECT_EQ(SendCommand(7, wire::CMD_DOWNLOAD_DATA, &byte, &byte, 0x7FFFFFFFu - 8, 4), kFail);
  EXPECT_EQ(SendCommand(7, wire::CMD_DOWNLOAD_DATA, &byte, &byte, 0xFFFFFFFFu, 4), kFail);
  EXPECT_EQ(ReadBackFlash(7, &byte, 0x80000000u), kFail);
  EXPECT_EQ(heap::AllocationCalls(), calls);
  EXPECT_TRUE(trace_.Records().empty());
}

TEST_F(ProtocolTest, CommandOperationsCheckTheirArguments) {
  std::uint8_t byte = 0;
  EXPECT_EQ(QueryCameraInfo(7, nullptr), kInvalidArg);
  EXPECT_EQ(QueryProgramStatus(7, nullptr), kInvalidArg);
  EXPECT_EQ(ReadBackFlash(7, nullptr, 4), kInvalidArg);
  EXPECT_EQ(ReadBackFlash(7, &byte, 0), kInvalidArg);
  EXPECT_EQ(DownloadImage(7, nullptr, 4), kInvalidArg);
  EXPECT_EQ(DownloadImage(7, &byte, 0), kInvalidArg);
  EXPECT_TRUE(trace_.Records().empty());
}

// One stall is queued per call, and each call uses it up because a stalled command is not retried.
// The family query turns kAbort into kFail and leaves its output alone.
TEST_F(ProtocolTest, StallsPassOnExceptFromTheFamilyQuery) {
  const auto stallReply = [&] {
    camera_->FailTransfer({TransferFault::Kind::Stall, LinkPhase::Data, LinkDirection::In});
  };
  std::uint8_t buffer[30];
  ProgramStatus status{};
  std::int32_t family = -1;
  stallReply();
  EXPECT_EQ(QueryCameraInfo(7, buffer), kAbort);
  stallReply();
  EXPECT_EQ(QueryProgramStatus(7, &status), kAbort);
  stallReply();
  EXPECT_EQ(ReadBackFlash(7, buffer, 30), kAbort);
  stallReply();
  EXPECT_EQ(DownloadImage(7, buffer, 30), kAbort);
  stallReply();
  EXPECT_EQ(QueryCameraFamily(7, &family), kFail);
  EXPECT_EQ(family, -1);
}

// A negative reply to the begin command stops the download before any data is sent. A negative
// reply to the data command fails it too, and the count of 1 shows that the data is not sent
// again.
TEST_F(ProtocolTest, DownloadRefusals) {
  const Bytes image(64, 0x11);
  camera_->SetBeginDownloadReply(-1);
  EXPECT_EQ(DownloadImage(7, image.data(), 64), kFail);
  EXPECT_EQ(camera_->Counters().commands[wire::CMD_DOWNLOAD_DATA], 0);

  camera_->SetBeginDownloadReply(0);  // 0 is acceptance
  camera_->SetDownloadDataReply(-7);
  EXPECT_EQ(DownloadImage(7, image.data(), 64), kFail);
  EXPECT_EQ(camera_->Counters().commands[wire::CMD_DOWNLOAD_DATA], 1);

  camera_->SetDownloadDataReply(std::nullopt);
  EXPECT_EQ(DownloadImage(7, image.data(), 64), kOk);
}

TEST_F(ProtocolTest, ImageLargerThanTheFlashIsRefused) {
  // One byte over the default capacity; the camera must never see the data command.
  const Bytes image(sim::CameraSettings{}.flashCapacity + 1, 0x22);
  EXPECT_EQ(DownloadImage(7, image.data(), static_cast<std::uint32_t>(image.size())), kFail);
  EXPECT_EQ(camera_->Counters().commands[wire::CMD_DOWNLOAD_DATA], 0);
}

TEST_F(ProtocolTest, DownloadProgramAndReadBack) {
  const Bytes image = [] {
    Bytes bytes(5000);
    // The values wrap at 256, so byte 37 is 259 - 256 = 3. The pattern repeats only after 256
    // bytes, which exposes data shifted by less.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    return bytes;
  }();
  ASSERT_EQ(DownloadImage(7, image.data(), 5000), kOk);

  ProgramStatus status{};
  std::vector<int> percents;
  // Programming advances with the virtual clock, so time is moved before each poll. The limit of
  // 100 polls, 50 virtual seconds, keeps a stuck status from looping for ever.
  for (int poll = 0; poll < 100 && status.percent < 100; ++poll) {
    clock_.Advance(500);
    ASSERT_EQ(QueryProgramStatus(7, &status), kOk);
    ASSERT_TRUE(status.state == 1 || status.state == 2) << int(status.state);
    percents.push_back(status.percent);
  }
  ASSERT_EQ(status.percent, 100);
  // Progress may pause between polls but not fall back.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

  Bytes flash(5000, 0);
  ASSERT_EQ(ReadBackFlash(7, flash.data(), 5000), kOk);
  EXPECT_EQ(flash, image);
}

// Model tags in the text the camera reports, from the first tag tried to the
// last, and where in the 30 bytes the search looks.
TEST_F(ProtocolTest, FamilyFromTheModelTag) {
  struct Case {
    const char* name;
    std::string info;  // padded with 0 bytes to 30
    ResultCode expected;
    std::int32_t family;
  };
  // Fills bytes 0 to 23, so that what is appended starts at byte 24.
  const std::string x24(24, 'x');
  // QME wins over QMA even when it stands later in the text. A tag at bytes 25 to 27 or 26 to 28
  // is found, one at 23 to 25 is not, and a zero among the first 24 bytes ends the search. The
  // explicit length 6 keeps the text behind the embedded zero in the string.
  const Case cases[] = {
      {"QME before QMA", "Velmo QMA QME", kOk, 1},
      {"QMA only", "Velmo QMA-320", kOk, 2},
      {"QMC", "Velmo QMC", kOk, 0},
      {"QMD", "Velmo QMD", kOk, 0},
      {"QMB", "QMB", kOk, 0},
      {"no tag", "Velmo QMZ", kFail, -1},
      {"tag after byte 24 when no earlier zero", x24 + "?QMA", kOk, 2},
      {"tag across byte 24", std::string(23, 'x') + "QMA", kFail, -1},
      {"text after an early zero", std::string("ab\0QMA", 6), kFail, -1},
      {"tag at the very end", x24 + "??QME", kOk, 1},
  };
  // The camera from SetUp has the same number 7, so it must go first. Its removal message is taken
  // here, or Attach would receive it in place of the arrival.
  bus_.Unplug(plugged_.back());
  ExpectMessage(notify::WM_DEVICE_REMOVED, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::CameraSettings settings = Camera(7, 2);
    settings.info = c.info;
    Attach(settings);
    std::int32_t family = -1;
    EXPECT_EQ(QueryCameraFamily(7, &family), c.expected);
    EXPECT_EQ(family, c.family);
    bus_.Unplug(plugged_.back());
    ExpectMessage(notify::WM_DEVICE_REMOVED, 7);
  }
}

}  // namespace
}  // namespace corvane
