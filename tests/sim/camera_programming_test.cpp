// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <numeric>

#include "tests/sim/camera_wire.h"

namespace corvane::sim::test {
namespace {

// Values count up from seed and wrap after 255. Image(200) holds 1 to 200 and so has no 0xFF that
// could pass for erased flash, while images of 255 bytes or more with seed 1 do contain it.
Bytes Image(std::size_t size, std::uint8_t seed = 1) {
  Bytes image(size);
  std::iota(image.begin(), image.end(), seed);
  return image;
}

// The first argument is a copy, so the caller's bytes stay as they were.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Downloads images and follows the programming through a clock that the tests advance by hand, so
// the state, the percentage and the flash contents can be compared at a chosen moment. Download
// starts the programming; Poll and ReadBack then look at it with framed commands.
class CameraProgramming : public CameraWire {
 protected:
  void SetUp() override {
    CameraWire::SetUp();
    Attach(TestSettings());  // 3000 ms of programming
  }

  // The announced length is taken from the image, so the two always match. Returning without a
  // failure means both commands were accepted and programming has begun.
  void Download(const Bytes& image) {
    Bytes word;
    ASSERT_TRUE(Command(wire::CMD_BEGIN_DOWNLOAD, LE32(static_cast<std::uint32_t>(image.size())), 4,
                        &word));
    ASSERT_EQ(word, LE32(0));
    ASSERT_TRUE(Command(wire::CMD_DOWNLOAD_DATA, image, 4, &word));
    ASSERT_EQ(word, LE32(0));
  }
  ProgramStatus Poll() {
    Bytes reply;
    EXPECT_TRUE(Command(wire::CMD_GET_PROGRAM_STATUS, {}, 2, &reply));
    // A reply of the wrong size becomes 0xEE, 0xEE, so later comparisons fail instead of reading
    // past the end.
    return reply.size() == 2 ? ProgramStatus{reply[0], reply[1]} : ProgramStatus{0xEE, 0xEE};
  }
  Bytes ReadBack(std::uint32_t length) {
    Bytes reply;
    EXPECT_TRUE(Command(wire::CMD_READ_BACK, {}, length, &reply));
    return reply;
  }
};

TEST_F(CameraProgramming, MovesThroughStatesOneAndTwoToOneHundredPerCent) {
  const Bytes image = Image(200);
  Download(image);
  EXPECT_EQ(Poll().state, 1) << "erasing first";
  // No time has passed since the previous poll, so state and percentage describe the same moment.
  EXPECT_EQ(Poll().percent, 0);
  EXPECT_NE(ReadBack(200), image);

  clock_.Advance(1500);
  const ProgramStatus half = Poll();
  EXPECT_EQ(half.state, 2);
  EXPECT_GT(half.percent, 0);
  EXPECT_LT(half.percent, 100);
  // Only the part written so far shows.
  const Bytes partial = ReadBack(200);
  // The written length follows from the reported percentage, rounded down: 44 per cent would make
  // 200 * 44 / 100 = 88 bytes, with the other 112 still erased.
  const std::size_t written = image.size() * half.percent / 100;
  EXPECT_EQ(Bytes(partial.begin(), partial.begin() + written),
            Bytes(image.begin(), image.begin() + written));
  EXPECT_EQ(Bytes(partial.begin() + written, partial.end()), Bytes(200 - written, 0xFF));

  std::uint8_t last = half.percent;
  while (last < 100) {
    clock_.Advance(500);
    const ProgramStatus status = Poll();
    ASSERT_EQ(status.state, 2);
    // Progress may stand still between polls but must not go back.
    ASSERT_GE(status.percent, last);
    last = status.percent;
    // Also ends the loop if 100 per cent never comes.
    ASSERT_LE(clock_.NowMs(), 1'000'000u + 3000) << "late";
  }
  EXPECT_EQ(ReadBack(200), image);
  EXPECT_EQ(camera_->Flash(200), image);
  clock_.Advance(10'000);
  EXPECT_EQ(Poll().percent, 100) << "a finished programming stays finished";
  EXPECT_EQ(Poll().state, 2);
}

TEST_F(CameraProgramming, NewImageReplacesTheOldOnlyWhereItReaches) {
  Download(Image(100, 1));
  clock_.Advance(3000);
  // Values 200 to 239 do not occur in the first image, so each byte shows which download it came
  // from.
  const Bytes shorter = Image(40, 200);
  Download(shorter);
  clock_.Advance(3000);
  Bytes expected = Image(100, 1);
  // Bytes 0 to 39 come from the new image, and 41 to 100 of the old one stay behind it.
  std::copy(shorter.begin(), shorter.end(), expected.begin());
  EXPECT_EQ(ReadBack(100), expected);
}

TEST_F(CameraProgramming, ImageStartedOverAnUnfinishedOneKeepsWhatWasWrittenBeyondIt) {
  const Bytes first = Image(100, 1);
  Download(first);
  clock_.Advance(300 + 2700 / 2);  // the erase, then half the writing
  const Bytes before = ReadBack(100);
  // The clock stands still between the read-back and this poll, so both see the same progress.
  const std::size_t written = 100 * Poll().percent / 100;
  // Above 40, the first image has written bytes beyond the reach of the second; below 100, it is
  // still unfinished.
  ASSERT_GT(written, 40u);
  ASSERT_LT(written, 100u);

  const Bytes second = Image(40, 200);
  Download(second);
  Bytes expected = before;
  std::fill_n(expected.begin(), 40, 0xFF);  // the new image's range is erased first
  // The 20 bytes past the first image were never written and read as erased.
  EXPECT_EQ(ReadBack(120), Concat(expected, Bytes(20, 0xFF)));
  clock_.Advance(3000);
  std::copy(second.begin(), second.end(), expected.begin());
  // The first image is not resumed: what it had not yet written stays 0xFF after the second is
  // done.
  EXPECT_EQ(ReadBack(100), expected);
}

// The pieces of one read-back show the flash as it was when the read began,
// though programming goes on while they are read.
TEST_F(CameraProgramming, ReadBackInPiecesShowsOneMoment) {
  const Bytes image = Image(1000);
  Download(image);
  clock_.Advance(1500);
  // Taken straight from the camera with the clock at rest, so it equals the flash at the moment
  // the read begins.
  const Bytes atStart = camera_->Flash(1000);
  ASSERT_TRUE(Write(Packet(wire::CMD_READ_BACK)));
  ASSERT_TRUE(Announce(static_cast<std::int32_t>(image.size())));
  Bytes pieces;
  while (pieces.size() < image.size()) {
    // 1000 bytes in steps of 4 make 250 pieces and 25,000 ms, so programming finishes long before
    // the read does.
    clock_.Advance(100);
    Bytes piece;
    ASSERT_EQ(In(4, &piece), KIT_SUCCESS);
    // An empty piece would keep the loop running forever.
    ASSERT_FALSE(piece.empty());
    pieces.insert(pieces.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(pieces, atStart);
  EXPECT_EQ(camera_->Flash(1000), image) << "programming went on meanwhile";
}

TEST_F(CameraProgramming, ZeroDurationFinishesAtOnce) {
  CameraSettings settings = TestSettings();
  settings.programmingMs = 0;
  Attach(settings);
  const Bytes image = Image(64);
  Download(image);
  // The clock was not advanced, so the erasing state must be skipped altogether.
  const ProgramStatus status = Poll();
  EXPECT_EQ(status.state, 2);
  EXPECT_EQ(status.percent, 100);
  EXPECT_EQ(ReadBack(64), image);
}

TEST_F(CameraProgramming, ReadBackBeyondTheImageShowsErasedFlash) {
  Download(Image(8));
  clock_.Advance(3000);
  const Bytes flash = ReadBack(12);
  EXPECT_EQ(Bytes(flash.begin(), flash.begin() + 8), Image(8));
  EXPECT_EQ(Bytes(flash.begin() + 8, flash.end()), Bytes(4, 0xFF));
}

}  // namespace
}  // namespace corvane::sim::test
