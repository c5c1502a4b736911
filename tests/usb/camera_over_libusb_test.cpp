// SPDX-License-Identifier: Apache-2.0
// The camera link over the real libusb, on emulated virtual cameras: the
// whole flash sequence, and the faults that real hardware shows.
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "kit/kit.h"
#include "kit/testing/trace_recorder.h"
#include "link/commands.h"
#include "link/device_table.h"
#include "link/driver_connection.h"
#include "platform/clock.h"
#include "platform/notify.h"
#include "sim/camera_commands.h"
#include "sim/virtual_camera.h"
#include "tests/link/link_session.h"
#include "tests/usb/camera_rig.h"

namespace corvane::usbtest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Sends the link's commands to virtual cameras behind the real libusb and checks the results, the
// arrival and removal messages, the recorded kit calls and the claim on the interface. The usual
// order is to open a LinkSession on a rig's bus, plug a camera in, wait for its arrival message
// and only then address it by device number. FlashOnce takes a session on either rig, so its trace
// on the simulated bus can be the yardstick for the emulated one. The fault tests arm the camera
// object first, then issue the command that meets the fault.
constexpr std::uint32_t kDeviceNumber = 0x00C0FFEE;

Bytes TestImage(std::size_t size) {
  Bytes image(size);
  // Seven is odd, so the pattern repeats only after 256 bytes: 1, 8, 15 and so on to 253 at index
  // 36, then 260 wraps to 4. Data shifted by anything but a multiple of 256 fails the comparison.
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return image;
}

// The kit calls as seen from above the kit, without the handle values,
// which differ from bus to bus.
struct Call {
  kit::TraceRecord::Kind kind;
  std::uint8_t endpoint;
  bool in;
  Bytes setup;
  std::uint32_t requested;
  Bytes bytes;
  DWORD status;
  friend bool operator==(const Call&, const Call&) = default;
};

std::vector<Call> Calls(const std::vector<kit::TraceRecord>& records) {
  std::vector<Call> calls;
  for (const kit::TraceRecord& r : records) {
    calls.push_back({r.kind, r.endpoint, r.in, r.setup, r.requested, r.bytes, r.status});
  }
  return calls;
}

// A link session on one rig's bus.
class LinkSession : public corvane::LinkSession {
 public:
  explicit LinkSession(CameraRig& rig) : corvane::LinkSession(rig.bus()), rig_(rig) {}

  // Held by reference, so the rig must outlive the session.
  CameraRig& rig_;
};

// Plugs a camera into an open session and flashes an image into it, then
// pulls it out.
void FlashOnce(LinkSession& session, const Bytes& image) {
  session.Open();
  const auto camera =
      std::make_shared<sim::VirtualCamera>(sim::SettingsForFamily(2, kDeviceNumber));
  const int plugged = session.rig_.Plug(camera);
  session.ExpectMessage(notify::WM_DEVICE_ARRIVED, kDeviceNumber);

  std::int32_t family = -1;
  ASSERT_EQ(QueryCameraFamily(kDeviceNumber, &family), kOk);
  EXPECT_EQ(family, 2);
  ASSERT_EQ(DownloadImage(kDeviceNumber, image.data(), static_cast<std::uint32_t>(image.size())),
            kOk);
  // A download that returned kOk may still be programming, so the read-back has to come after this
  // wait.
  session.WaitForProgramming(kDeviceNumber);
  Bytes readBack(image.size());
  ASSERT_EQ(
      ReadBackFlash(kDeviceNumber, readBack.data(), static_cast<std::uint32_t>(readBack.size())),
      kOk);
  EXPECT_TRUE(readBack == image);

  session.rig_.Unplug(plugged);
  session.ExpectMessage(notify::WM_DEVICE_REMOVED, kDeviceNumber);
  EXPECT_FALSE(session.Recorded(kDeviceNumber));
}

class CameraOverLibusbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test's body from running, so no case goes on without the
    // emulated bus.
    ASSERT_TRUE(rig_.testbed().InMockEnvironment())
        << "not on the emulated bus: run under umockdev-wrapper (ctest does)";
  }

  std::shared_ptr<sim::VirtualCamera> Attach(LinkSession& session, std::uint32_t deviceNumber,
                                             int* plugged = nullptr) {
    auto camera = std::make_shared<sim::VirtualCamera>(sim::SettingsForFamily(2, deviceNumber));
    const int number = rig_.Plug(camera);
    if (plugged != nullptr) *plugged = number;
    session.ExpectMessage(notify::WM_DEVICE_ARRIVED, deviceNumber);
    return camera;
  }

  EmulatedRig rig_;
};

TEST_F(CameraOverLibusbTest, FlashesACameraExactlyAsOnTheSimulatedBus) {
  const Bytes image = TestImage(3000);
  SimulatedRig simulated;
  std::vector<Call> expected;
  std::vector<std::uint32_t> expectedPauses;
  {
    // The block ends the simulated session before the next one opens, because the link's commands
    // name only a device number and no session. The trace and the pauses are copied out while the
    // session still exists.
    LinkSession session(simulated);
    FlashOnce(session, image);
    expected = Calls(session.trace_.Records());
    expectedPauses = session.clock_.Sleeps();
  }
  // An ASSERT inside FlashOnce leaves only that function. Without this check a broken simulated
  // run would become the expected result.
  ASSERT_FALSE(HasFatalFailure());
  LinkSession session(rig_);
  FlashOnce(session, image);

  // Identity requests at arrival, then the commands, call for call.
  EXPECT_TRUE(Calls(session.trace_.Records()) == expected);
  EXPECT_EQ(session.clock_.Sleeps(), expectedPauses);
  // Two traces that are both empty or cut short would also be equal, so the comparison counts only
  // with a fair number of calls in it.
  EXPECT_GT(expected.size(), 20u);
}

TEST_F(CameraOverLibusbTest, RecordsACameraAttachedBeforeTheConnectionOpened) {
  rig_.Plug(std::make_shared<sim::VirtualCamera>(sim::SettingsForFamily(2, 7)));
  LinkSession session(rig_);
  session.Open();
  ASSERT_TRUE(kit::WaitForAttachedReports(driverHandle, 10000));
  EXPECT_TRUE(session.Recorded(7));
  // Announced only if the window was recorded before its arrival was reported.
  session.messages_.TryTake();

  // A camera that comes after the open must be recorded beside number 7, not in its place.
  Attach(session, 8);
  EXPECT_TRUE(session.Recorded(7));
  EXPECT_TRUE(session.Recorded(8));
}

TEST_F(CameraOverLibusbTest, AStallAbortsTheCommandAndTheNextOneRunsOnceTheHaltIsCleared) {
  LinkSession session(rig_);
  session.Open();
  const auto camera = Attach(session, kDeviceNumber);
  camera->FailTransfer(
      {sim::TransferFault::Kind::Stall, sim::LinkPhase::Data, sim::LinkDirection::In});
  std::uint8_t info[30];
  EXPECT_EQ(QueryCameraInfo(kDeviceNumber, info), kAbort);
  EXPECT_EQ(camera->Counters().resets, 1);

  // The endpoint would stall every transfer until its halt was cleared.
  std::int32_t family = -1;
  ASSERT_EQ(QueryCameraFamily(kDeviceNumber, &family), kOk);
  EXPECT_EQ(family, 2);
}

TEST_F(CameraOverLibusbTest, AnUnansweredTransferTimesOutAndTheRetryRuns) {
  // The link waits 30 s of real time for each transfer; this is the one
  // test that lets such a wait run out.
  LinkSession session(rig_);
  session.Open();
  const auto camera = Attach(session, kDeviceNumber);
  camera->FailTransfer(
      {sim::TransferFault::Kind::Timeout, sim::LinkPhase::Answer, sim::LinkDirection::In});
  ProgramStatus status{};
  // The caller sees only the kOk of the retry. That the fault really struck shows in the single
  // reset and in the KIT_TIMEOUT among the bulk statuses below.
  EXPECT_EQ(QueryProgramStatus(kDeviceNumber, &status), kOk);
  EXPECT_EQ(camera->Counters().resets, 1);

  std::vector<DWORD> statuses;
  for (const kit::TraceRecord& record : session.trace_.Records()) {
    if (record.kind == kit::TraceRecord::Kind::Bulk) statuses.push_back(record.status);
  }
  EXPECT_THAT(statuses, ::testing::Contains(KIT_TIMEOUT));
}

TEST_F(CameraOverLibusbTest, AnUnplugDuringADownloadFailsItCleanlyThenTheCameraIsDropped) {
  LinkSession session(rig_);
  session.Open();
  const auto camera = Attach(session, kDeviceNumber);
  // The camera vanishes through its own fault in the middle of the transfer, not through the rig's
  // Unplug, so the removal message must follow from that alone.
  camera->FailTransfer(
      {sim::TransferFault::Kind::Unplug, sim::LinkPhase::Data, sim::LinkDirection::Out, 1});
  const Bytes image = TestImage(5000);
  EXPECT_EQ(DownloadImage(kDeviceNumber, image.data(), static_cast<std::uint32_t>(image.size())),
            kFail);

  session.ExpectMessage(notify::WM_DEVICE_REMOVED, kDeviceNumber);
  EXPECT_FALSE(session.Recorded(kDeviceNumber));
  std::int32_t family = -1;
  EXPECT_EQ(QueryCameraFamily(kDeviceNumber, &family), kFail);
}

TEST_F(CameraOverLibusbTest, ClosingTheConnectionWithACameraAttachedLetsItGo) {
  LinkSession session(rig_);
  session.Open();
  int plugged = 0;
  Attach(session, kDeviceNumber, &plugged);
  // Establishes that the interface was claimed, so that the same question after the close proves a
  // release.
  ASSERT_TRUE(rig_.testbed().Device(plugged).IsClaimed(3));

  EXPECT_EQ(CloseDriverConnection(), kOk);
  EXPECT_FALSE(session.Recorded(kDeviceNumber));
  EXPECT_FALSE(rig_.testbed().Device(plugged).IsClaimed(3));
  rig_.Unplug(plugged);
  // A message that must not come cannot be waited for, so the test allows 300 ms for a stray one.
  EXPECT_FALSE(session.messages_.Take(300).has_value());
}

}  // namespace
}  // namespace corvane::usbtest
