// SPDX-License-Identifier: Apache-2.0
// When the wait for the attached cameras gives up, the cameras never asked
// for their identity are silent devices too, next to those that did not
// answer; a camera that answered is not one.
#include <gtest/gtest.h>

#include "fleet/silent_devices.h"
#include "scripted_bus.h"

namespace corvane::fleet {
namespace {

const kit::DeviceIds kCameraIds{0x1209, {0x0001}};

// Reports the arrivals the test asks for; a transfer fails with `status`.
class ArrivalsBus : public cli::test::ScriptedBus, public kit::BusEvents {
 public:
  void Arrive(kit::BusDeviceId device, std::uint16_t vendor, std::string port) {
    kit::DeviceInfo info;
    info.device.idVendor = vendor;
    info.device.idProduct = 0x0001;
    info.portPath = std::move(port);
    Events().Arrived(device, info);
  }

  // The watch's own events go nowhere.
  void Arrived(kit::BusDeviceId, const kit::DeviceInfo&) override {}
  void Left(kit::BusDeviceId) override {}
  void EnumerationComplete() override {}

  DWORD status_ = KIT_SUCCESS;

 private:
  DWORD Transfer() override { return status_; }
};

TEST(UnaskedDevices, CountAsSilentOnceTheIdentityRequestsAreGivenUp) {
  auto inner = std::make_unique<ArrivalsBus>();
  ArrivalsBus& bus = *inner;
  ArrivalsBus sink;
  SilentDeviceWatch watch(std::move(inner), kCameraIds);
  ASSERT_EQ(watch.Start(sink), KIT_SUCCESS);
  bus.Arrive(1, 0x1209, "1-1");  // answers and is taken
  bus.Arrive(2, 0x1209, "1-2");  // stalls its request
  bus.Arrive(3, 0x1209, "1-3");  // never asked
  bus.Arrive(4, 0x1234, "1-4");  // no camera
  std::uint8_t byte = 0;
  std::uint32_t moved = 0;
  watch.ClaimInterface(1, 3);
  watch.Bulk(1, 0x01, &byte, 1, &moved, 1000);
  watch.ClaimInterface(2, 3);
  bus.status_ = KIT_STALLED;
  watch.Bulk(2, 0x01, &byte, 1, &moved, 1000);
  watch.ReleaseInterface(2, 3);

  watch.CountUnaskedAsSilent(KIT_TIMEOUT);
  const std::vector<SilentDevice> silent = watch.SilentDevices();
  ASSERT_EQ(silent.size(), 2u);
  EXPECT_EQ(silent[0].portPath, "1-2");
  EXPECT_EQ(silent[0].failure, KIT_STALLED);
  EXPECT_EQ(silent[1].portPath, "1-3");
  EXPECT_EQ(silent[1].failure, KIT_TIMEOUT);
}

}  // namespace
}  // namespace corvane::fleet
