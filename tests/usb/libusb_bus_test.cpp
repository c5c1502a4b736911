// SPDX-License-Identifier: Apache-2.0
// The libusb bus over the real libusb, on emulated devices: what it reports
// and how it carries transfers. How it reports devices coming and going is
// in device_change_test.cpp.
#include <gmock/gmock.h>

#include <future>
#include <memory>
#include <numeric>
#include <vector>

#include "tests/usb/device_record.h"
#include "tests/usb/libusb_bus_fixture.h"
#include "tests/usb/loopback_peer.h"

namespace corvane::usbtest {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Le;

// Runs the bus against emulated devices and checks both what the bus reports and what reached the
// peer or the emulated node. A test plugs a LoopbackPeer into the testbed, starts the bus, takes
// the bus's own id from the arrival event and then talks to the device through that id. The peer's
// arming calls make the next transfer stall, fail or end in a removal, and the test compares the
// returned code, the byte count and the events. Plugging comes before Start, so the device is part
// of the first enumeration.
constexpr std::uint32_t kTimeoutMs = 5000;

TEST_F(LibusbBusTest, DescribesTheDeviceFromItsDescriptors) {
  const auto peer = std::make_shared<LoopbackPeer>();
  // Has to come before Plug, which reads the peer's descriptors once and builds the emulated
  // device from them.
  peer->UseSecondAltSetting();
  testbed_.Plug(peer);
  Start();

  // One device gives two events: its arrival, then the end of the enumeration that Start waits
  // for.
  ASSERT_EQ(events_.Events().size(), 2u);
  const kit::DeviceInfo reported = events_.Events()[0].info;
  const kit::DeviceInfo expected = peer->Descriptors();
  EXPECT_EQ(DescriptorBytes(reported), DescriptorBytes(expected));
  // The peer leaves wTotalLength at 0, so the expected value comes from the serialized bytes less
  // the 18 of the device descriptor: 9 for the configuration, 5 * 9 for the interface settings and
  // 4 * 7 for the endpoints, 82 in all.
  EXPECT_EQ(reported.configuration.wTotalLength, DescriptorBytes(expected).size() - 18);
  ASSERT_EQ(reported.interfaces.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(reported.interfaces[i].number, i);
    EXPECT_EQ(reported.interfaces[i].activeAltSetting, expected.interfaces[i].activeAltSetting);
  }
  // The kernel shows interface 3 in its second setting.
  EXPECT_EQ(reported.interfaces[3].activeAltSetting, 1u);
  // Where the testbed put it, as sysfs names it: port 1 of bus 1's root hub.
  EXPECT_EQ(reported.portPath, "1-1");
}

// Starts each test with one enumerated device whose interface 3, the one with the bulk endpoints,
// is already claimed. A test that needs that interface unclaimed uses the base fixture instead.
class LibusbBusTransferTest : public LibusbBusTest {
 protected:
  void SetUp() override {
    LibusbBusTest::SetUp();
    device_ = testbed_.Plug(peer_);
    Start();
    id_ = LastArrived();
    ASSERT_NE(id_, 0u);
    ASSERT_EQ(bus_.ClaimInterface(id_, 3), KIT_SUCCESS);
  }

  // The vector is this call's own copy and outlives the blocking transfer, so callers can pass a
  // braced list.
  DWORD Out(std::vector<std::uint8_t> bytes, std::uint32_t* moved) {
    return bus_.Bulk(id_, LoopbackPeer::kOut, bytes.data(),
                     static_cast<std::uint32_t>(bytes.size()), moved, kTimeoutMs);
  }

  const std::shared_ptr<LoopbackPeer> peer_ = std::make_shared<LoopbackPeer>();
  // The testbed's number for the device. The bus knows the same device by id_, and the two are not
  // interchangeable.
  UsbTestbed::DeviceNumber device_ = 0;
  kit::BusDeviceId id_ = 0;
};

TEST_F(LibusbBusTransferTest, CarriesBulkAndControlTransfers) {
  std::uint32_t moved = 0;
  ASSERT_EQ(Out({1, 2, 3, 4, 5}, &moved), KIT_SUCCESS);
  EXPECT_EQ(moved, 5u);

  // The filler shows which bytes the read left alone: five arrive, so the last three must still be
  // 0xEE.
  std::vector<std::uint8_t> in(8, 0xEE);
  ASSERT_EQ(bus_.Bulk(id_, LoopbackPeer::kIn, in.data(), 8, &moved, kTimeoutMs), KIT_SUCCESS);
  EXPECT_EQ(moved, 5u);  // a short packet ends the read
  EXPECT_THAT(in, ElementsAre(1, 2, 3, 4, 5, 0xEE, 0xEE, 0xEE));

  std::uint8_t pattern[4] = {};
  // 0xC1 is a vendor request to an interface with data towards the host; the index 3 names the
  // interface. The peer answers byte i with i * 3, hence 0, 3, 6, 9.
  ASSERT_EQ(
      bus_.Control(id_, {0xC1, LoopbackPeer::kReadPattern, 0, 3, 4}, pattern, &moved, kTimeoutMs),
      KIT_SUCCESS);
  EXPECT_EQ(moved, 4u);
  EXPECT_THAT(pattern, ElementsAre(0, 3, 6, 9));

  std::uint8_t stored[3] = {7, 8, 9};
  ASSERT_EQ(bus_.Control(id_, {0x41, LoopbackPeer::kStore, 0, 3, 3}, stored, &moved, kTimeoutMs),
            KIT_SUCCESS);
  EXPECT_THAT(peer_->Stored(), ElementsAre(7, 8, 9));
  // A request without data stage; the peer stalls what it does not know.
  EXPECT_EQ(bus_.Control(id_, {0x41, 0x00, 0, 3, 0}, nullptr, &moved, kTimeoutMs), KIT_STALLED);
}

TEST_F(LibusbBusTransferTest, ClearsTheHaltAfterAStallSoTheNextExchangeRuns) {
  std::uint32_t moved = 0;
  peer_->StallNext(LoopbackPeer::kOut);
  EXPECT_EQ(Out({1, 2}, &moved), KIT_STALLED);
  // The emulation keeps a stalled endpoint halted until it gets a clear-halt request, so this
  // shows that the bus sent one.
  EXPECT_FALSE(testbed_.Device(device_).IsHalted(LoopbackPeer::kOut));

  // The stalled bytes 1 and 2 never entered the loopback, so the read below must start with 3.
  ASSERT_EQ(Out({3, 4}, &moved), KIT_SUCCESS);
  std::uint8_t in[2] = {};
  ASSERT_EQ(bus_.Bulk(id_, LoopbackPeer::kIn, in, 2, &moved, kTimeoutMs), KIT_SUCCESS);
  EXPECT_THAT(in, ElementsAre(3, 4));
}

TEST_F(LibusbBusTransferTest, ReportsATimeOutAndGoesOn) {
  std::uint8_t in[4] = {};
  // A value the call cannot leave in place unnoticed: the 0 expected below has to be written by
  // the bus.
  std::uint32_t moved = 99;
  EXPECT_EQ(bus_.Bulk(id_, LoopbackPeer::kIn, in, 4, &moved, 100), KIT_TIMEOUT);
  EXPECT_EQ(moved, 0u);

  // The emulation asks the peer once, when a read is submitted, so the read that timed out cannot
  // swallow this byte.
  ASSERT_EQ(Out({5}, &moved), KIT_SUCCESS);
  ASSERT_EQ(bus_.Bulk(id_, LoopbackPeer::kIn, in, 4, &moved, kTimeoutMs), KIT_SUCCESS);
  EXPECT_EQ(moved, 1u);
  EXPECT_EQ(in[0], 5);
}

TEST_F(LibusbBusTransferTest, CarriesARequestBeyondTheUsbfsCapInPieces) {
  // The odd 3 bytes leave a last piece that does not fill a packet.
  const std::uint32_t size = 20u * 1024 * 1024 + 3;
  std::vector<std::uint8_t> out(size);
  std::iota(out.begin(), out.end(), std::uint8_t{0});
  std::uint32_t moved = 0;
  ASSERT_EQ(bus_.Bulk(id_, LoopbackPeer::kOut, out.data(), size, &moved, 60000), KIT_SUCCESS);
  EXPECT_EQ(moved, size);

  std::vector<std::uint8_t> in(size);
  ASSERT_EQ(bus_.Bulk(id_, LoopbackPeer::kIn, in.data(), size, &moved, 60000), KIT_SUCCESS);
  EXPECT_EQ(moved, size);
  EXPECT_TRUE(in == out);

  const std::vector<std::uint32_t> pieces = peer_->TransferSizes(LoopbackPeer::kOut);
  EXPECT_GT(pieces.size(), 1u);
  EXPECT_THAT(pieces, Each(Le(kit::LibusbBus::kLargestTransfer)));
  // The pieces add up to the request exactly, so nothing was sent twice or left out.
  EXPECT_EQ(std::accumulate(pieces.begin(), pieces.end(), 0u), size);
}

TEST_F(LibusbBusTransferTest, EndsATransferInFlightWhenTheDeviceIsPulledOut) {
  // Bulk blocks until the transfer ends, so the read needs a thread of its own while this one
  // pulls the device.
  auto reading = std::async(std::launch::async, [this] {
    std::uint8_t in[4];
    std::uint32_t moved = 0;
    return bus_.Bulk(id_, LoopbackPeer::kIn, in, 4, &moved, 60000);
  });
  // Pulled out once the read is on the wire.
  while (peer_->TransferSizes(LoopbackPeer::kIn).empty()) std::this_thread::yield();
  // The peer notes the read while the emulation still holds its lock. Disconnect waits for that
  // lock and so finds the URB already queued, and ends it.
  testbed_.Unplug(device_);

  // Ten seconds is well below the read's own 60, so a result by now comes from the removal and not
  // from the time-out.
  ASSERT_EQ(reading.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(reading.get(), KIT_DEVICE_GONE);
  ASSERT_TRUE(events_.WaitFor(Kind::Left));
  EXPECT_EQ(events_.Events().back().device, id_);
  std::uint32_t moved = 0;
  EXPECT_EQ(Out({1}, &moved), KIT_DEVICE_GONE);
}

// The transfer ends as an I/O error (as on a real stack, where the kernel
// sees the disconnect a moment later); the bus reports the device gone.
TEST_F(LibusbBusTransferTest, FailsTheTransferDuringWhichTheDeviceLeaves) {
  peer_->UnplugDuringNext(LoopbackPeer::kOut);
  std::uint32_t moved = 0;
  EXPECT_EQ(Out({1, 2, 3}, &moved), KIT_DEVICE_GONE);
  ASSERT_TRUE(events_.WaitFor(Kind::Left));
  EXPECT_EQ(events_.Events().back().device, id_);
}

TEST_F(LibusbBusTransferTest, ReportsAFailedTransferOfADeviceThatStaysAsAFailure) {
  // The transfer ends with the same I/O error as in the test above, but the device stays, so the
  // bus must tell the cases apart. An error does not halt the endpoint, and the next transfer goes
  // through.
  peer_->FailNext(LoopbackPeer::kOut);
  std::uint32_t moved = 0;
  EXPECT_EQ(Out({1, 2, 3}, &moved), KIT_FAILURE);
  ASSERT_EQ(Out({4}, &moved), KIT_SUCCESS);
  EXPECT_EQ(moved, 1u);
}

TEST_F(LibusbBusTest, ClaimDetachesABoundKernelDriverAndReleaseLetsGo) {
  const auto device = testbed_.Plug(std::make_shared<LoopbackPeer>());
  // Bound before the bus starts. The emulation refuses a plain claim with EBUSY while a driver
  // holds the interface, so the claim has to detach it.
  testbed_.Device(device).BindKernelDriver(3, "usbserial_generic");
  Start();
  const kit::BusDeviceId id = LastArrived();

  ASSERT_EQ(bus_.ClaimInterface(id, 3), KIT_SUCCESS);
  EXPECT_FALSE(testbed_.Device(device).KernelDriver(3).has_value());
  EXPECT_TRUE(testbed_.Device(device).IsClaimed(3));
  bus_.ReleaseInterface(id, 3);
  EXPECT_FALSE(testbed_.Device(device).IsClaimed(3));
  // The peer has interfaces 0 to 3, so there is no 7 to claim.
  EXPECT_NE(bus_.ClaimInterface(id, 7), KIT_SUCCESS);
}

}  // namespace
}  // namespace corvane::usbtest
