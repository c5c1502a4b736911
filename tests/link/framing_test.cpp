// SPDX-License-Identifier: Apache-2.0
// Framed transfers and the link reset, on one camera interface that the test
// takes directly from the kit (no registry, no identity traffic).
#include "link/framing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "kit/testing/trace_recorder.h"
#include "link/camera_pauses.h"
#include "platform/clock.h"
#include "sim/virtual_camera.h"
#include "wire/command_packet.h"
#include "wire/usb_ids.h"

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = kit::TraceRecord::Kind;
using sim::LinkDirection;
using sim::LinkPhase;
using sim::TransferFault;

// Carries the handle from the attach callback to Connect. It is atomic because the callback may
// run on a thread of the kit.
std::atomic<WDU_DEVICE_HANDLE> takenInterface{nullptr};

// Returning 1 claims the interface and 0 declines it. Only interface 3 is claimed, so just one
// handle is kept for each camera.
BOOL TakeCameraInterface(WDU_DEVICE_HANDLE device, WDU_DEVICE* description, void*) {
  if (description->pActiveInterface[0]->pActiveAltSetting->Descriptor.bInterfaceNumber != 3)
    return 0;
  takenInterface = device;
  return 1;
}
void IgnoreRemoval(WDU_DEVICE_HANDLE, void*) {}

class FramingTest : public ::testing::Test {
 protected:
  // Plugs a camera with the given step size and opens the driver on it. The camera is on the bus
  // before WDU_Init, so it counts among the attached devices whose reports are waited for, and the
  // handle is read only after that wait.
  void Connect(std::int32_t stepSize) {
    sim::CameraSettings settings = sim::SettingsForFamily(2, 7);
    settings.linkTag = 2;
    settings.stepSize = stepSize;
    camera_ = std::make_shared<sim::VirtualCamera>(settings);
    device_ = bus_.Plug(camera_);
    kit::UseBus(&bus_);
    // The variable outlives a test and a round of a loop. A handle left from an earlier camera
    // would otherwise pass the null check below.
    takenInterface = nullptr;
    const WDU_MATCH_TABLE match{wire::kCameraVendorId, 0, 0, 0, 0, 0, 0};
    const WDU_EVENT_TABLE events{TakeCameraInterface, IgnoreRemoval, nullptr, nullptr};
    ASSERT_EQ(WDU_Init(&driver_, &match, 1, &events, WD_ACKNOWLEDGE), KIT_SUCCESS);
    ASSERT_TRUE(kit::WaitForAttachedReports(driver_, 5000));
    handle_ = takenInterface.load();
    ASSERT_NE(handle_, nullptr);
  }
  // Without the link's detach callback, the pauses of the handles are forgotten here.
  void TearDown() override {
    // The driver closes while its bus is still in use; only then is the bus taken away.
    if (driver_ != nullptr) WDU_Uninit(driver_);
    kit::UseBus(nullptr);
    ForgetPauses();
  }

  // A command packet to the camera (linkTag 2, deviceNumber 7), built by hand.
  static Bytes Packet(std::uint16_t code, const Bytes& payload = {}) {
    // The code goes in low byte first: 0x4022 becomes 0x22, 0x40. Without a payload the packet is
    // nine bytes long, which the length and step tests rely on.
    Bytes packet = {0x4F,
                    0x02,
                    0x00,
                    0x07,
                    0x00,
                    0x00,
                    0x00,
                    static_cast<std::uint8_t>(code),
                    static_cast<std::uint8_t>(code >> 8)};
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
  }
  // Taking the packet by value gives the transfer a writable buffer that lives until the call
  // returns. The 0 passed on selects writing; 1 would read.
  ResultCode Write(Bytes bytes) {
    return UsbTransfer(handle_, 0, bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
  std::vector<kit::TraceRecord> BulkRecords() const {
    std::vector<kit::TraceRecord> bulk;
    for (const auto& r : trace_.Records())
      if (r.kind == Kind::Bulk) bulk.push_back(r);
    return bulk;
  }
  int Count(Kind kind) const {
    int n = 0;
    for (const auto& r : trace_.Records()) n += r.kind == kind;
    return n;
  }
  void ClearLogs() {
    trace_.Clear();
    clock_.ClearSleeps();
  }
  // Every description the kit delivered was released, and only those.
  void ExpectDescriptionsBalanced() const {
    // A request for a description that failed delivered nothing to release, so only successful
    // ones are counted.
    int delivered = 0;
    for (const auto& r : trace_.Records())
      delivered += r.kind == Kind::GetDeviceInfo && r.status == KIT_SUCCESS;
    EXPECT_EQ(delivered, Count(Kind::PutDeviceInfo));
  }

  // Members are destroyed in reverse order, so the clock and the trace outlast the bus that is
  // declared after them.
  clock::VirtualClock clock_;
  clock::ScopedClock clockScope_{clock_};
  kit::TraceRecorder trace_;
  kit::ScopedTraceSink traceScope_{trace_};
  kit::SimulatedBus bus_;
  std::shared_ptr<sim::VirtualCamera> camera_;
  kit::BusDeviceId device_ = 0;
  // Null until Connect opens the driver, and TearDown closes it only when set.
  WDU_DRIVER_HANDLE driver_ = nullptr;
  WDU_DEVICE_HANDLE handle_ = nullptr;
};

TEST_F(FramingTest, BadArgumentsMakeNoKitCall) {
  Connect(512);
  ClearLogs();
  std::uint8_t byte = 0;
  EXPECT_EQ(UsbTransfer(handle_, 0, nullptr, 4), kInvalidArg);
  EXPECT_EQ(UsbTransfer(handle_, 1, &byte, 0), kInvalidArg);
  EXPECT_EQ(UsbTransfer(handle_, 1, &byte, -5), kInvalidArg);
  // An empty trace shows that the arguments were refused before even the header was sent.
  EXPECT_TRUE(trace_.Records().empty());
  EXPECT_TRUE(clock_.Sleeps().empty());
}

TEST_F(FramingTest, ReadOfTenBytesInStepsOfFour) {
  Connect(4);
  // The command has to reach the camera before its reply can be read. Its own traffic is then
  // cleared, so the trace below holds the read alone.
  ASSERT_EQ(Write(Packet(wire::CMD_READ_BACK)), kOk);
  ClearLogs();

  std::uint8_t buffer[10];
  ASSERT_EQ(UsbTransfer(handle_, 1, buffer, 10), kOk);

  const auto bulk = BulkRecords();
  ASSERT_EQ(bulk.size(), 5u);
  EXPECT_EQ(bulk[0].endpoint, 0x01);
  // The header starts with the length as four bytes, low byte first. A read announces it as a
  // positive number, here 10.
  EXPECT_EQ(bulk[0].bytes, (Bytes{0x0A, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(bulk[1].endpoint, 0x81);
  EXPECT_EQ(bulk[1].requested, 8u);
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(bulk[i].endpoint, 0x81);
    EXPECT_TRUE(bulk[i].in);
  }
  // Ten bytes in steps of four are asked for as 4, 4 and 2; the last step asks only for what is
  // left.
  EXPECT_EQ(bulk[2].requested, 4u);
  EXPECT_EQ(bulk[3].requested, 4u);
  EXPECT_EQ(bulk[4].requested, 2u);
  EXPECT_TRUE(clock_.Sleeps().empty());  // the pause is owed to the camera's next transfer
  ExpectDescriptionsBalanced();
}

// Other cameras' transfers may go on in the pause; this camera's next
// transfer, a reset included, waits for what is left of it.
TEST_F(FramingTest, PauseAfterAReadComesBeforeTheCamerasNextTransfer) {
  Connect(4);
  std::uint8_t buffer[10];
  ASSERT_EQ(Write(Packet(wire::CMD_READ_BACK)), kOk);
  ASSERT_EQ(UsbTransfer(handle_, 1, buffer, 10), kOk);
  ClearLogs();
  // The test does not advance the clock after the read, so the whole 2 ms is still owed when the
  // write begins.
  ASSERT_EQ(Write(Packet(wire::CMD_READ_BACK)), kOk);
  EXPECT_EQ(clock_.Sleeps(), (std::vector<std::uint32_t>{2, 2}));  // the read's, the write's own

  ASSERT_EQ(UsbTransfer(handle_, 1, buffer, 10), kOk);
  ClearLogs();
  EXPECT_EQ(UsbResetLink(handle_), kOk);
  // A reset has no data phase and so no pause of its own; the single 2 is the one the read left.
  EXPECT_EQ(clock_.Sleeps(), (std::vector<std::uint32_t>{2}));
}

TEST_F(FramingTest, WriteAnnouncesNegativeLengthAndPausesBeforeData) {
  Connect(512);
  ClearLogs();
  ASSERT_EQ(Write(Packet(wire::CMD_GET_PROGRAM_STATUS)), kOk);

  const auto bulk = BulkRecords();
  ASSERT_EQ(bulk.size(), 3u);
  // The packet is nine bytes long, and a write announces the length negated: -9 in 32 bits, low
  // byte first, is F7 FF FF FF.
  EXPECT_EQ(bulk[0].bytes, (Bytes{0xF7, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
  EXPECT_EQ(bulk[2].endpoint, 0x01);
  EXPECT_EQ(bulk[2].bytes, (Bytes{0x4F, 0x02, 0x00, 0x07, 0x00, 0x00, 0x00, 0x22, 0x40}));
  EXPECT_EQ(clock_.Sleeps(), (std::vector<std::uint32_t>{2}));
}

TEST_F(FramingTest, StepAsLargeAsTheBlockTakesOneTransfer) {
  // The packet has nine bytes, so 9 is the exact fit and 4096 is larger than the block. Both give
  // a header, an answer and one data transfer.
  for (std::int32_t step : {9, 4096}) {
    SCOPED_TRACE(step);
    Connect(step);
    ClearLogs();
    ASSERT_EQ(Write(Packet(wire::CMD_GET_PROGRAM_STATUS)), kOk);
    EXPECT_EQ(BulkRecords().size(), 3u);
    // Each round connects anew, so the old driver is closed by hand first. Clearing driver_ keeps
    // the fixture's own TearDown from closing it a second time, and unplugging leaves the bus to
    // the next round's camera.
    TearDown();
    driver_ = nullptr;
    bus_.Unplug(device_);
  }
}

// A refused or unusable step size ends the transfer before any data moves.
TEST_F(FramingTest, UnusableStepSizeMovesNoData) {
  struct Case {
    std::int32_t step;
    std::int32_t read;
  };
  // Neither a zero nor a negative step could carry a transfer forward, so both are tried in each
  // direction.
  for (const Case& c : {Case{0, 1}, Case{0, 0}, Case{-4, 1}, Case{-4, 0}}) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " read " << c.read);
    Connect(c.step);
    ClearLogs();
    std::uint8_t buffer[16] = {};
    EXPECT_EQ(UsbTransfer(handle_, c.read, buffer, 16), kFail);
    EXPECT_EQ(BulkRecords().size(), 2u);  // header and answer only
    // No pause before data that never moves; a read's is owed to the next transfer.
    EXPECT_TRUE(clock_.Sleeps().empty());
    ExpectDescriptionsBalanced();
    TearDown();
    driver_ = nullptr;
    bus_.Unplug(device_);
  }
}

TEST_F(FramingTest, StallOnSecondDataStepEndsTheTransfer) {
  Connect(4);
  ASSERT_EQ(Write(Packet(wire::CMD_READ_BACK)), kOk);
  // The last number counts data steps from 0, so 1 lets the first step through and stalls the
  // second.
  camera_->FailTransfer({TransferFault::Kind::Stall, LinkPhase::Data, LinkDirection::In, 1});
  ClearLogs();

  std::uint8_t buffer[10];
  EXPECT_EQ(UsbTransfer(handle_, 1, buffer, 10), kAbort);
  const auto bulk = BulkRecords();
  // The remaining two bytes are never asked for once a step has stalled.
  ASSERT_EQ(bulk.size(), 4u);  // header, answer, first step, stalled second step
  EXPECT_EQ(bulk[3].status, KIT_STALLED);
  EXPECT_TRUE(clock_.Sleeps().empty());
  ExpectDescriptionsBalanced();
}

TEST_F(FramingTest, FailuresMapToResults) {
  struct Case {
    TransferFault fault;
    ResultCode expected;
  };
  // A stall yields kAbort, while errors, timeouts and short steps yield kFail.
  const Case cases[] = {
      {{TransferFault::Kind::Stall, LinkPhase::Header}, kAbort},
      {{TransferFault::Kind::Stall, LinkPhase::Answer}, kAbort},
      {{TransferFault::Kind::Error, LinkPhase::Header}, kFail},
      {{TransferFault::Kind::Timeout, LinkPhase::Answer}, kFail},
      {{TransferFault::Kind::Error, LinkPhase::Data}, kFail},
      // A step that moved fewer bytes than asked is no success.
      {{TransferFault::Kind::Short, LinkPhase::Data, LinkDirection::Out, 0, 3}, kFail},
  };
  Connect(512);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault.kind));
    // The previous case broke off partway, so the link is reset before the next one starts. This
    // comes before the fault is set and the logs are cleared, so the reset neither meets the fault
    // nor shows in the trace.
    UsbResetLink(handle_);
    camera_->FailTransfer(c.fault);
    ClearLogs();
    EXPECT_EQ(Write(Packet(wire::CMD_GET_PROGRAM_STATUS)), c.expected);
    ExpectDescriptionsBalanced();
  }
}

TEST_F(FramingTest, ShortReadIsNotSuccess) {
  Connect(512);
  ASSERT_EQ(Write(Packet(wire::CMD_READ_BACK)), kOk);
  // Only 6 of the 64 bytes asked for arrive, and the caller must not take the buffer as filled.
  camera_->FailTransfer({TransferFault::Kind::Short, LinkPhase::Data, LinkDirection::In, 0, 6});
  std::uint8_t buffer[64];
  EXPECT_EQ(UsbTransfer(handle_, 1, buffer, 64), kFail);
}

TEST_F(FramingTest, ResetRequestBytes) {
  Connect(512);
  ClearLogs();
  EXPECT_EQ(UsbResetLink(handle_), kOk);
  const auto records = trace_.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, Kind::Control);
  // By the USB setup layout, 0x41 is a vendor request to an interface with no data coming back.
  // The 0x03 is the index, naming the camera's interface, and the closing zeros are a data length
  // of 0.
  EXPECT_EQ(records[0].setup, (Bytes{0x41, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00}));
  EXPECT_EQ(records[0].requested, 0u);
  EXPECT_EQ(camera_->Counters().resets, 1);
}

TEST_F(FramingTest, ResetFailures) {
  Connect(512);
  ClearLogs();
  EXPECT_EQ(UsbResetLink(nullptr), kFail);
  // A null handle is turned down before any request reaches the kit.
  EXPECT_TRUE(trace_.Records().empty());
  camera_->StallResets(1);
  EXPECT_EQ(UsbResetLink(handle_), kFail);  // a stall is no kAbort here
}

TEST_F(FramingTest, GoneDeviceFailsCleanly) {
  Connect(512);
  // handle_ keeps its value after the unplug, so the calls below are made with the handle of a
  // camera that is gone.
  bus_.Unplug(device_);
  ClearLogs();
  std::uint8_t buffer[4] = {};
  EXPECT_EQ(UsbTransfer(handle_, 0, buffer, 4), kFail);
  EXPECT_EQ(UsbResetLink(handle_), kFail);
  // Even on this failing path, a description that was delivered must be released.
  ExpectDescriptionsBalanced();
}

}  // namespace
}  // namespace corvane
