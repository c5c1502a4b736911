// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "kit/testing/trace_recorder.h"
#include "tests/kit/kit_fixture.h"

namespace corvane::kit::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = TraceRecord::Kind;

// Each test starts with a four-interface device attached and handle_ naming interface 3, the one
// with the bulk pair. Tracing is still off at that point, so opening and attaching leave no
// records; a test turns it on with its own ScopedTraceSink and then reads recorder_.
class KitTrace : public KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    Plug(device_);
    ASSERT_EQ(Open(), KIT_SUCCESS);
    ASSERT_TRUE(WaitForAttachedReports(driver_, 5000));
    // Arrivals come in interface order, so index 3 is interface 3. The wait above ensures that all
    // four reports are in.
    handle_ = log_.Reports().at(3).handle;
  }

  std::shared_ptr<TestDevice> device_ = NewDevice();
  WDU_DEVICE_HANDLE handle_ = nullptr;
  TraceRecorder recorder_;
};

TEST_F(KitTrace, RecordsEveryCallWithTheBytesMoved) {
  ScopedTraceSink tracing(recorder_);
  WDU_DEVICE* description = nullptr;
  ASSERT_EQ(WDU_GetDeviceInfo(handle_, &description), KIT_SUCCESS);
  WDU_PutDeviceInfo(description);

  Bytes out{0x0A, 0, 0, 0, 0, 0, 0, 0};
  DWORD moved = 0;
  WDU_TransferBulk(handle_, 0x01, 0, 0, out.data(), 8, &moved, 1000);
  // Three bytes for an eight-byte read, so that the record's requested size and its moved bytes
  // differ.
  device_->QueueIn({4, 0, 0});
  Bytes in(8);
  WDU_TransferBulk(handle_, 0x81, 1, 0, in.data(), 8, &moved, 1000);
  const std::uint8_t reset[8] = {0x41, 0, 0, 0, 3, 0, 0, 0};
  // Set only now, so the bulk transfers above still succeed.
  device_->AnswerWith(PeerAnswer::Kind::Stall);
  WDU_TransferDefaultPipe(handle_, 0, 0, nullptr, 0, &moved, reset, 1000);

  std::vector<TraceRecord> records = recorder_.Records();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].kind, Kind::GetDeviceInfo);
  EXPECT_EQ(records[0].device, handle_);
  EXPECT_EQ(records[1].kind, Kind::PutDeviceInfo);
  // WDU_PutDeviceInfo receives only the description, yet its record must name the device.
  EXPECT_EQ(records[1].device, handle_);

  EXPECT_EQ(records[2].kind, Kind::Bulk);
  EXPECT_EQ(records[2].endpoint, 0x01);
  EXPECT_FALSE(records[2].in);
  EXPECT_EQ(records[2].bytes, out);

  EXPECT_EQ(records[3].endpoint, 0x81);
  EXPECT_TRUE(records[3].in);
  EXPECT_EQ(records[3].requested, 8u);
  EXPECT_EQ(records[3].bytes, (Bytes{4, 0, 0})) << "only what was read";

  EXPECT_EQ(records[4].kind, Kind::Control);
  EXPECT_EQ(records[4].setup, Bytes(reset, reset + 8));
  EXPECT_EQ(records[4].status, KIT_STALLED);
}

TEST_F(KitTrace, RecordsFailedCallsAndStopsWithTheScope) {
  {
    ScopedTraceSink tracing(recorder_);
    std::uint8_t byte = 0;
    DWORD moved = 0;
    // The direction argument says OUT but 0x81 is an IN endpoint, so the call is refused. It must
    // be recorded all the same, with no bytes.
    WDU_TransferBulk(handle_, 0x81, 0, 0, &byte, 1, &moved, 1000);
  }
  WDU_DEVICE* description = nullptr;
  // These two calls come after the sink's scope has ended, so the count below stays at one.
  WDU_GetDeviceInfo(handle_, &description);
  WDU_PutDeviceInfo(description);

  std::vector<TraceRecord> records = recorder_.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].status, KIT_INVALID_ARGUMENT);
  EXPECT_TRUE(records[0].bytes.empty());
  recorder_.Clear();
  EXPECT_TRUE(recorder_.Records().empty());
}

}  // namespace
}  // namespace corvane::kit::test
