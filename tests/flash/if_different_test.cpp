// SPDX-License-Identifier: Apache-2.0
// An update asked to write only a flash that differs from the image: the
// camera's flash read first, nothing written when it holds the image.
#include <gtest/gtest.h>

#include "flash/flash_cameras.h"
#include "flash/flash_messages.h"
#include "flash_scene.h"

namespace corvane::testing {
namespace {

using Codes = std::map<std::uint16_t, int>;
constexpr std::uint16_t kInfo = wire::CMD_GET_INFO;
constexpr std::uint16_t kBegin = wire::CMD_BEGIN_DOWNLOAD;
constexpr std::uint16_t kData = wire::CMD_DOWNLOAD_DATA;
constexpr std::uint16_t kReadBack = wire::CMD_READ_BACK;

int Count(const Codes& commands, std::uint16_t code) {
  const auto found = commands.find(code);
  return found == commands.end() ? 0 : found->second;
}

class IfDifferent : public ::testing::Test {
 protected:
  IfDifferent() { scene_.view.rewrite = Rewrite::IfDifferent; }
  FlashScene scene_;
};

TEST_F(IfDifferent, ACameraHoldingTheImageIsReadOnceAndNotWritten) {
  scene_.camera->PreloadFlash(scene_.image);
  const FlashOutcome outcome = scene_.Run();

  EXPECT_TRUE(outcome.succeeded());
  EXPECT_TRUE(outcome.alreadyCurrent);
  const Codes commands = scene_.Commands();
  EXPECT_EQ(Count(commands, kReadBack), 1);
  EXPECT_EQ(Count(commands, kBegin), 0);
  EXPECT_EQ(Count(commands, kData), 0);
  EXPECT_EQ(scene_.Polls(), 0);
  EXPECT_EQ(scene_.view.Statuses().back(), "Comparing flash data");
  const std::vector<ViewEvent> messages = scene_.view.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, kCurrentMessage);
}

TEST_F(IfDifferent, AFlashDifferingInItsLastByteIsWrittenAndVerified) {
  std::vector<std::uint8_t> almost = scene_.image;
  almost.back() ^= 0xFF;
  scene_.camera->PreloadFlash(almost);
  const FlashOutcome outcome = scene_.Run();

  EXPECT_TRUE(outcome.succeeded());
  EXPECT_FALSE(outcome.alreadyCurrent);
  const Codes commands = scene_.Commands();
  EXPECT_EQ(Count(commands, kBegin), 1);
  EXPECT_EQ(Count(commands, kReadBack), 2);
  EXPECT_EQ(scene_.view.Statuses().back(), "Verification succeeded!");
  EXPECT_EQ(scene_.camera->Flash(static_cast<std::uint32_t>(scene_.image.size())), scene_.image);
}

TEST_F(IfDifferent, ACameraOfAnotherFamilyIsRefusedWithoutARead) {
  auto other = scene_.PlugAndSelect(sim::SettingsForFamily(1, 77));
  other->PreloadFlash(scene_.image);
  const FlashOutcome outcome = scene_.Run();

  EXPECT_EQ(outcome.failure, FlashFailure::IncompatibleCamera);
  EXPECT_FALSE(outcome.alreadyCurrent);
  const Codes commands = other->Counters().commands;
  EXPECT_EQ(Count(commands, kInfo), 1);
  EXPECT_EQ(Count(commands, kReadBack), 0);
  EXPECT_EQ(Count(commands, kBegin), 0);
}

// Several cameras at once: each decides for itself.
TEST_F(IfDifferent, EachOfSeveralCamerasIsWrittenOnlyWhenItDiffers) {
  auto blank = scene_.PlugAndSelect(sim::SettingsForFamily(0, 78));
  scene_.camera->PreloadFlash(scene_.image);

  class Views : public CameraViews {
   public:
    FlashView& ViewFor(std::uint32_t deviceNumber) override { return views_[deviceNumber]; }

   private:
    std::map<std::uint32_t, RecordingView> views_;
  } views;
  RecordingView imageView;
  const CamerasOutcome outcome = FlashCameras(imageView, scene_.view.filePath, {kCameraNumber, 78},
                                              views, Rewrite::IfDifferent);

  ASSERT_EQ(outcome.cameras.size(), 2u);
  EXPECT_TRUE(outcome.cameras[0].outcome.alreadyCurrent);
  EXPECT_FALSE(outcome.cameras[1].outcome.alreadyCurrent);
  EXPECT_TRUE(outcome.cameras[1].outcome.succeeded());
  EXPECT_EQ(Count(scene_.Commands(), kBegin), 0);
  EXPECT_EQ(Count(blank->Counters().commands, kBegin), 1);
}

}  // namespace
}  // namespace corvane::testing
