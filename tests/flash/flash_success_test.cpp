// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "flash/flash_messages.h"
#include "flash_scene.h"

namespace corvane::testing {
namespace {

// Pins the whole visible course of an undisturbed run. The status list is compared in full, so an
// added, missing or repeated stage text fails the test as surely as a wrong order.
TEST(FlashSuccess, EveryStageInOrderThenTheSuccessBoxThenACleanWindow) {
  FlashScene scene;
  const FlashOutcome outcome = scene.Run();

  EXPECT_TRUE(outcome.succeeded());
  EXPECT_FALSE(outcome.firstDifference);
  EXPECT_EQ(scene.view.Statuses(),
            (std::vector<std::string>{"Opening file", "Reading data from file", "Checking data",
                                      "Contacting camera", "Downloading data to device",
                                      "Please stand by, device is programming it's flash",
                                      "Verifying flash data", "Verification succeeded!"}));
  const std::vector<ViewEvent> messages = scene.view.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, ViewEvent::Kind::Success);
  EXPECT_EQ(messages[0].text, "Flash update succeeded");
  EXPECT_EQ(messages[0].caption, "Process completed");
  EXPECT_EQ(messages[0].statusWhileOpen, "Verification succeeded!");

  const std::vector<ViewEvent>& events = scene.view.events();
  ASSERT_GE(events.size(), 3u);
  // The box comes before the clean-up, so the final status is still on show behind it while the
  // user reads it.
  EXPECT_EQ(events[events.size() - 3].kind, ViewEvent::Kind::Success);
  EXPECT_EQ(events[events.size() - 2].kind, ViewEvent::Kind::Progress);
  EXPECT_EQ(events[events.size() - 2].percent, 0);
  EXPECT_EQ(events.back().kind, ViewEvent::Kind::ClearStatus);

  // Looks into the camera's flash directly, so the result does not rest on the run's own
  // verification.
  EXPECT_EQ(scene.camera->Flash(static_cast<std::uint32_t>(scene.image.size())), scene.image);
  const auto commands = scene.Commands();
  // Here at() throws for a command that was never received, which also fails the test. The whole
  // image travels under a single data command.
  EXPECT_EQ(commands.at(wire::CMD_GET_INFO), 1);
  EXPECT_EQ(commands.at(wire::CMD_BEGIN_DOWNLOAD), 1);
  EXPECT_EQ(commands.at(wire::CMD_DOWNLOAD_DATA), 1);
  EXPECT_EQ(commands.at(wire::CMD_READ_BACK), 1);
}

TEST(FlashSuccess, TheSelectionIsReadAsTheNumberTheCameraReported) {
  for (const std::uint32_t number : {0xFFFFFFFFu, 0x80000000u}) {
    FlashScene scene;
    scene.camera = scene.PlugAndSelect(sim::SettingsForFamily(0, number));
    // PlugAndSelect writes the number unsigned, as "4294967295" for the first one. The signed text
    // replaces it, so the run has to turn "-1" back into 0xFFFFFFFF to find the camera.
    scene.view.deviceText = number == 0xFFFFFFFFu ? "-1" : "-2147483648";
    EXPECT_TRUE(scene.Run().succeeded()) << scene.view.deviceText;
    EXPECT_EQ(scene.camera->Counters().commands.at(wire::CMD_READ_BACK), 1);
  }
}

TEST(FlashSuccess, EveryFamilyFlashesOntoItsOwnCamera) {
  // Family 0 is what the scene uses by default. Its camera stays plugged in here, so the run must
  // also pick the selected one, number 501 or 502, over number 1234.
  for (const std::int32_t family : {1, 2}) {
    FlashScene scene;
    scene.camera = scene.PlugAndSelect(sim::SettingsForFamily(family, 500 + family));
    scene.view.filePath = scene.dir.Write("family.bin", SealedImage(family));
    EXPECT_TRUE(scene.Run().succeeded()) << family;
  }
}

}  // namespace
}  // namespace corvane::testing
