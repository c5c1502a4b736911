// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstring>

#include "tests/kit/kit_fixture.h"

namespace corvane::kit::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Exercises bulk and control transfers, device descriptions and handle lifetime on one plugged-in
// test device. SetUp plugs the device, takes its interface 3 and keeps that handle in handle_; the
// tests then transfer through the handle and compare the returned status and byte count with what
// device_ recorded. Later tests end the handle by unplugging, by closing the connection or in the
// middle of a transfer, and expect KIT_DEVICE_GONE from then on.
class WduTransfer : public KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    deviceId_ = Plug(device_);
    // Returning 1 takes an interface and 0 declines it. The answer is set before Open() because
    // the arrivals are reported once the connection is open.
    log_.AnswerWith([](const Report& r) { return r.interfaceNumber == 3 ? 1 : 0; });
    ASSERT_EQ(Open(), KIT_SUCCESS);
    ASSERT_TRUE(WaitForAttachedReports(driver_, 5000));
    // The device reports four arrivals in interface order, so index 3 is the arrival of interface
    // 3, the one taken above.
    handle_ = log_.Reports().at(3).handle;
  }

  // Unplugs the device and waits until the kit has reported it gone.
  void Remove() {
    bus_.Unplug(deviceId_);
    // Four arrivals plus one detach make five reports; the three declined interfaces get no detach
    // report.
    ASSERT_EQ(log_.WaitFor(5).size(), 5u);
  }

  std::shared_ptr<TestDevice> device_ = NewDevice();
  BusDeviceId deviceId_ = 0;
  WDU_DEVICE_HANDLE handle_ = nullptr;
};

TEST_F(WduTransfer, BulkMovesBytesOnTheNamedEndpoint) {
  Bytes out{1, 2, 3, 4, 5};
  // Starts at a value no transfer here produces, so a count that was not written would show.
  DWORD moved = 99;
  EXPECT_EQ(WDU_TransferBulk(handle_, 0x01, 0, 0, out.data(), 5, &moved, 1000), KIT_SUCCESS);
  EXPECT_EQ(moved, 5u);
  EXPECT_EQ(device_->Written(), out);

  device_->QueueIn({7, 8, 9});
  Bytes in(8, 0);
  // Asks for 8 bytes while 3 are queued. A short read counts as success here: moved tells how much
  // is valid, and the rest of the buffer keeps its zeros.
  EXPECT_EQ(WDU_TransferBulk(handle_, 0x81, 1, 0, in.data(), 8, &moved, 1000), KIT_SUCCESS);
  EXPECT_EQ(moved, 3u);
  EXPECT_EQ(in, (Bytes{7, 8, 9, 0, 0, 0, 0, 0}));
}

TEST_F(WduTransfer, BulkRefusesEndpointsThatDoNotFit) {
  std::uint8_t buffer[4] = {};
  // Bit 0x80 of an endpoint address marks the IN direction, so 0x81 can only be read and 0x01 only
  // written. 0x83 is an IN endpoint too, but it does not belong to the interface behind handle_.
  struct Case {
    const char* name;
    DWORD pipe;
    DWORD read;
    void* buffer;
  } cases[] = {
      {"write on IN endpoint", 0x81, 0, buffer},
      {"read on OUT endpoint", 0x01, 1, buffer},
      {"endpoint of another interface", 0x83, 1, buffer},
      {"no such endpoint", 0x02, 0, buffer},
      {"no buffer", 0x01, 0, nullptr},
  };
  for (const Case& c : cases) {
    DWORD moved = 99;
    EXPECT_EQ(WDU_TransferBulk(handle_, c.pipe, c.read, 0, c.buffer, 4, &moved, 1000),
              KIT_INVALID_ARGUMENT)
        << c.name;
    // A refusal must reset the count from 99 to 0, so a caller that ignores the status does not
    // see bytes that were not moved.
    EXPECT_EQ(moved, 0u) << c.name;
  }
  EXPECT_TRUE(device_->Written().empty());
}

TEST_F(WduTransfer, PeerFailuresBecomeKitStatuses) {
  const struct {
    PeerAnswer::Kind kind;
    DWORD status;
  } cases[] = {{PeerAnswer::Kind::Stall, KIT_STALLED},
               {PeerAnswer::Kind::Timeout, KIT_TIMEOUT},
               {PeerAnswer::Kind::Error, KIT_FAILURE}};
  for (const auto& c : cases) {
    // The answer stays in force for both calls below, so the bulk and the control path are held to
    // the same status mapping.
    device_->AnswerWith(c.kind);
    Bytes out{1, 2};
    DWORD moved = 0;
    EXPECT_EQ(WDU_TransferBulk(handle_, 0x01, 0, 0, out.data(), 2, &moved, 1000), c.status);
    EXPECT_EQ(moved, 2u) << "the count is reported on failure too";
    const std::uint8_t reset[8] = {0x41, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_EQ(WDU_TransferDefaultPipe(handle_, 0, 0, nullptr, 0, &moved, reset, 1000), c.status);
  }
}

TEST_F(WduTransfer, ControlParsesTheSetupPacket) {
  const std::uint8_t reset[8] = {0x41, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00};
  DWORD moved = 99;
  EXPECT_EQ(WDU_TransferDefaultPipe(handle_, 0, 0, nullptr, 0, &moved, reset, 1000), KIT_SUCCESS);
  EXPECT_EQ(moved, 0u);

  device_->SetControlReply({0xAA, 0xBB, 0xCC, 0xDD});
  // Multi-byte fields are little-endian: 0x34, 0x12 is wValue 0x1234 and 0x04, 0x00 is wLength 4.
  // The top bit of 0xC1 marks a device-to-host request, which is why the read flag is 1.
  const std::uint8_t query[8] = {0xC1, 0x05, 0x34, 0x12, 0x03, 0x00, 0x04, 0x00};
  std::uint8_t data[4] = {};
  EXPECT_EQ(WDU_TransferDefaultPipe(handle_, 1, 0, data, 4, &moved, query, 1000), KIT_SUCCESS);
  EXPECT_EQ(moved, 4u);
  EXPECT_EQ(Bytes(data, data + 4), (Bytes{0xAA, 0xBB, 0xCC, 0xDD}));

  std::vector<SetupPacket> seen = device_->Setups();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].bmRequestType, 0x41);
  EXPECT_EQ(seen[0].wIndex, 3);
  EXPECT_EQ(seen[0].wLength, 0);
  EXPECT_EQ(seen[1].bRequest, 0x05);
  EXPECT_EQ(seen[1].wValue, 0x1234);
  EXPECT_EQ(seen[1].wLength, 4);
}

TEST_F(WduTransfer, ControlRefusesUnusableArguments) {
  // A valid 4-byte read request. The calls below each spoil one thing: the packet is missing, the
  // buffer holds 2 bytes, or the read flag is 0.
  const std::uint8_t query[8] = {0xC1, 0x05, 0x00, 0x00, 0x03, 0x00, 0x04, 0x00};
  std::uint8_t data[4] = {};
  DWORD moved = 0;
  EXPECT_EQ(WDU_TransferDefaultPipe(handle_, 1, 0, data, 4, &moved, nullptr, 1000),
            KIT_INVALID_ARGUMENT);
  EXPECT_EQ(WDU_TransferDefaultPipe(handle_, 1, 0, data, 2, &moved, query, 1000),
            KIT_INVALID_ARGUMENT)
      << "buffer smaller than wLength";
  EXPECT_EQ(WDU_TransferDefaultPipe(handle_, 0, 0, data, 4, &moved, query, 1000),
            KIT_INVALID_ARGUMENT)
      << "read flag disagrees with the request's direction";
  // The refusals come before the device is contacted, so it has seen no setup packet.
  EXPECT_TRUE(device_->Setups().empty());
}

TEST_F(WduTransfer, HandlesOfRemovedDevicesAndUnknownValuesAreGone) {
  std::uint8_t byte = 0;
  DWORD moved = 0;
  // Used just before it goes, so that the handle table has it at hand.
  ASSERT_EQ(WDU_TransferBulk(handle_, 0x01, 0, 0, &byte, 1, &moved, 1000), KIT_SUCCESS);
  Remove();
  const std::uint8_t reset[8] = {0x41, 0, 0, 0, 3, 0, 0, 0};
  // Tries the handle of the removed device, null, an all-ones value and the address of a local
  // variable. The kit has to look the values up rather than follow them as pointers.
  for (WDU_DEVICE_HANDLE handle :
       {handle_, static_cast<WDU_DEVICE_HANDLE>(nullptr),
        reinterpret_cast<WDU_DEVICE_HANDLE>(~0ull), reinterpret_cast<WDU_DEVICE_HANDLE>(&byte)}) {
    WDU_DEVICE* description = nullptr;
    EXPECT_EQ(WDU_GetDeviceInfo(handle, &description), KIT_DEVICE_GONE);
    EXPECT_EQ(description, nullptr);
    EXPECT_EQ(WDU_TransferBulk(handle, 0x01, 0, 0, &byte, 1, &moved, 1000), KIT_DEVICE_GONE);
    EXPECT_EQ(WDU_TransferDefaultPipe(handle, 0, 0, nullptr, 0, &moved, reset, 1000),
              KIT_DEVICE_GONE);
  }
}

TEST_F(WduTransfer, HandlesEndWithTheConnection) {
  Close();
  std::uint8_t byte = 0;
  DWORD moved = 0;
  EXPECT_EQ(WDU_TransferBulk(handle_, 0x01, 0, 0, &byte, 1, &moved, 1000), KIT_DEVICE_GONE);
  // Closing the connection also gives up the claim on interface 3, although the device is still
  // plugged in.
  EXPECT_FALSE(bus_.IsClaimed(deviceId_, 3));
}

TEST_F(WduTransfer, DeviceLeavingDuringTransferIsGone) {
  device_->UnplugDuringNextTransfer();
  std::uint8_t byte = 0;
  DWORD moved = 0;
  // The caller learns that the device is gone, not just that the transfer failed, and the detach
  // is still reported once.
  EXPECT_EQ(WDU_TransferBulk(handle_, 0x01, 0, 0, &byte, 1, &moved, 1000), KIT_DEVICE_GONE);
  EXPECT_EQ(OfKind(log_.WaitFor(5), Report::Kind::Detach).size(), 1u);
}

TEST_F(WduTransfer, DescriptionStaysValidUntilPutBack) {
  WDU_DEVICE* description = nullptr;
  ASSERT_EQ(WDU_GetDeviceInfo(handle_, &description), KIT_SUCCESS);
  Remove();
  // Still readable after the device left (the sanitizers watch this).
  const WDU_ALTERNATE_SETTING& active = *description->pActiveInterface[0]->pActiveAltSetting;
  EXPECT_EQ(description->Descriptor.idVendor, kVendor);
  EXPECT_EQ(active.Descriptor.bInterfaceNumber, 3);
  ASSERT_EQ(active.Descriptor.bNumEndpoints, 2);
  EXPECT_EQ(active.pEndpointDescriptors[0].bEndpointAddress, 0x01);
  EXPECT_EQ(active.pEndpointDescriptors[1].bEndpointAddress, 0x81);
  WDU_PutDeviceInfo(description);
  // Putting back twice, or something the kit never gave, is ignored.
  WDU_PutDeviceInfo(description);
  WDU_DEVICE foreign{};
  WDU_PutDeviceInfo(&foreign);
  WDU_PutDeviceInfo(nullptr);
}

TEST_F(WduTransfer, HandleIsUsableInsideTheArrivalCallback) {
  // SetUp already opened a connection. Closing it lets the next Open() report the same device
  // again, this time to the new callback.
  Close();
  DWORD status = KIT_FAILURE;
  log_.AnswerWith([&status](const Report& r) {
    if (r.interfaceNumber != 3) return 0;
    std::uint8_t request = 0x40;
    DWORD moved = 0;
    status = WDU_TransferBulk(r.handle, 0x01, 0, 0, &request, 1, &moved, 1000);
    return 0;
  });
  ASSERT_EQ(Open(), KIT_SUCCESS);
  // Waiting here ensures the callback has run before status, which it writes through a reference,
  // is read.
  ASSERT_TRUE(WaitForAttachedReports(driver_, 5000));
  EXPECT_EQ(status, KIT_SUCCESS);
  EXPECT_EQ(device_->Written(), Bytes{0x40});
  EXPECT_FALSE(bus_.IsClaimed(deviceId_, 3)) << "released when declined";
}

}  // namespace
}  // namespace corvane::kit::test
