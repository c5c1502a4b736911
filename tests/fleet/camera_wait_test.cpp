// SPDX-License-Identifier: Apache-2.0
// The wait for a camera of the image's family over virtual cameras: those
// of another family are passed over, and several attached are not chosen
// among.
#include "fleet/camera_wait.h"

#include <gtest/gtest.h>

#include <vector>

#include "station_rig.h"

namespace corvane::fleet::testing {
namespace {

constexpr std::int32_t kFamily = 1;

// Plugs the next camera whenever the wait has looked at the last one.
class PluggingListener : public WaitListener {
 public:
  explicit PluggingListener(StationRig& rig) : rig_(rig) {}
  void Waiting() override {
    ++waits;
    rig_.Plug(kFamily + 1, 4);
  }
  void PassedOver(std::uint32_t camera, std::optional<std::int32_t> family) override {
    passedOver.emplace_back(camera, family.value_or(-1));
    if (camera == 4) rig_.Plug(kFamily, 5);
  }

  int waits = 0;
  std::vector<std::pair<std::uint32_t, std::int32_t>> passedOver;

 private:
  StationRig& rig_;
};

WaitTarget FamilyTarget() {
  return {std::nullopt, kFamily, [](const std::string&) { return true; }, std::nullopt};
}

TEST(CameraWait, PassesOverAnotherFamilyAndTakesTheFirstOfItsOwn) {
  StationRig rig;
  PluggingListener listener(rig);
  const WaitResult result = WaitForCamera(rig, FamilyTarget(), listener);
  EXPECT_EQ(result.kind, WaitResult::Kind::Found);
  EXPECT_EQ(result.deviceNumber, 5u);
  EXPECT_TRUE(result.arrived);
  EXPECT_EQ(listener.waits, 1);
  EXPECT_EQ(listener.passedOver,
            (std::vector<std::pair<std::uint32_t, std::int32_t>>{{4, kFamily + 1}}));
}

TEST(CameraWait, DoesNotChooseAmongSeveralAttached) {
  StationRig rig;
  rig.Plug(kFamily, 1);
  rig.Plug(kFamily + 1, 2);
  rig.Plug(kFamily, 3);
  rig.AwaitCameras(3);
  PluggingListener listener(rig);
  EXPECT_EQ(WaitForCamera(rig, FamilyTarget(), listener).kind, WaitResult::Kind::Several);
  EXPECT_EQ(listener.waits, 0);
  EXPECT_EQ(listener.passedOver.size(), 1u);
}

}  // namespace
}  // namespace corvane::fleet::testing
