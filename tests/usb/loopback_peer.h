// SPDX-License-Identifier: Apache-2.0
#pragma once
// A small device for the plumbing tests: four interfaces like the camera's,
// of which interface 3 carries a bulk loopback (what goes out on 0x01 comes
// back on 0x81). A read with nothing to give is never answered, as a device
// that keeps NAKing. On the control pipe, vendor request 1 reads a counting
// pattern and vendor request 2 stores what it is sent; anything else stalls.
// Tests can make the next transfer on an endpoint stall or fail, or pull the
// device out in the middle of it (that transfer fails).
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

#include "kit/simulated/device_peer.h"
#include "wire/usb_ids.h"

namespace corvane::usbtest {

class LoopbackPeer : public kit::DevicePeer {
 public:
  static constexpr std::uint8_t kOut = 0x01;
  static constexpr std::uint8_t kIn = 0x81;
  static constexpr std::uint8_t kReadPattern = 1;
  static constexpr std::uint8_t kStore = 2;

  explicit LoopbackPeer(std::uint16_t productId = wire::kCameraProductIds.front(),
                        std::uint16_t vendorId = wire::kCameraVendorId);

  // Interface 3 gets a second alternate setting (bulk 0x02 / 0x82) and that
  // one is active.
  void UseSecondAltSetting();
  void StallNext(std::uint8_t endpoint);
  void FailNext(std::uint8_t endpoint);
  void UnplugDuringNext(std::uint8_t endpoint);

  // Sizes of the bulk transfers that reached each endpoint, in order.
  std::vector<std::uint32_t> TransferSizes(std::uint8_t endpoint) const;
  std::vector<std::uint8_t> Stored() const;

  kit::DeviceInfo Descriptors() const override;
  kit::PeerAnswer BulkOut(std::uint8_t endpoint, const std::uint8_t* data,
                          std::uint32_t size) override;
  kit::PeerAnswer BulkIn(std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size) override;
  kit::PeerAnswer Control(const kit::SetupPacket& setup, std::uint8_t* data) override;
  void SetUnplugHandler(std::function<void()> unplug) override;

 private:
  // True when the transfer is to end in a stall or a removal instead.
  bool Interrupted(std::uint8_t endpoint, kit::PeerAnswer* answer);

  const std::uint16_t vendorId_;
  const std::uint16_t productId_;
  mutable std::mutex mutex_;
  bool secondAltSetting_ = false;
  std::vector<std::uint8_t> looped_;
  std::vector<std::uint8_t> stored_;
  std::set<std::uint8_t> stallNext_;
  std::set<std::uint8_t> failNext_;
  std::set<std::uint8_t> unplugNext_;
  std::vector<std::pair<std::uint8_t, std::uint32_t>> transfers_;
  std::function<void()> unplug_;
};

}  // namespace corvane::usbtest
