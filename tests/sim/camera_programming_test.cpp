#include <gtest/gtest.h>

#include <numeric>

#include "tests/sim/camera_wire.h"

namespace corvane::sim::test {
namespace {

Bytes Image(std::size_t size, std::uint8_t seed = 1) {
  Bytes image(size);
  std::iota(image.begin(), image.end(), seed);
  return image;
}

class CameraProgramming : public CameraWire {
 protected:
  void SetUp() override {
    CameraWire::SetUp();
    Attach(TestSettings());  // 3000 ms of programming
  }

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
  EXPECT_EQ(Poll().percent, 0);
  EXPECT_NE(ReadBack(200), image);

  clock_.Advance(1500);
  const ProgramStatus half = Poll();
  EXPECT_EQ(half.state, 2);
  EXPECT_GT(half.percent, 0);
  EXPECT_LT(half.percent, 100);
  // Only the part written so far shows.
  const Bytes partial = ReadBack(200);
  const std::size_t written = image.size() * half.percent / 100;
  EXPECT_EQ(Bytes(partial.begin(), partial.begin() + written),
            Bytes(image.begin(), image.begin() + written));
  EXPECT_EQ(Bytes(partial.begin() + written, partial.end()), Bytes(200 - written, 0xFF));

  std::uint8_t last = half.percent;
  while (last < 100) {
    clock_.Advance(500);
    const ProgramStatus status = Poll();
    ASSERT_EQ(status.state, 2);
    ASSERT_GE(status.percent, last);
    last = status.percent;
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
  const Bytes shorter = Image(40, 200);
  Download(shorter);
  clock_.Advance(3000);
  Bytes expected = Image(100, 1);
  std::copy(shorter.begin(), shorter.end(), expected.begin());
  EXPECT_EQ(ReadBack(100), expected);
}

TEST_F(CameraProgramming, ZeroDurationFinishesAtOnce) {
  CameraSettings settings = TestSettings();
  settings.programmingMs = 0;
  Attach(settings);
  const Bytes image = Image(64);
  Download(image);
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
