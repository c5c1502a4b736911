// SPDX-License-Identifier: Apache-2.0
#pragma once
// A plain USB device for exercising the kit: descriptors chosen by the test,
// and endpoints that keep what is written and give back what the test queued.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "kit/simulated/device_peer.h"

namespace corvane::kit::test {

struct InterfaceLayout {
  std::uint8_t number;
  std::uint8_t interfaceClass = 0xFF;
  std::uint8_t subClass = 0;
  std::uint8_t protocol = 0;
  std::vector<std::uint8_t> endpoints = {};  // addresses; all bulk
};

DeviceInfo MakeDeviceInfo(std::uint16_t vendor, std::uint16_t product,
                          std::vector<InterfaceLayout> interfaces, std::uint8_t deviceClass = 0);

class TestDevice : public DevicePeer {
 public:
  explicit TestDevice(DeviceInfo info) : info_(std::move(info)) {}

  DeviceInfo Descriptors() const override { return info_; }
  PeerAnswer BulkOut(std::uint8_t endpoint, const std::uint8_t* data, std::uint32_t size) override;
  PeerAnswer BulkIn(std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size) override;
  PeerAnswer Control(const SetupPacket& setup, std::uint8_t* data) override;
  void SetUnplugHandler(std::function<void()> unplug) override;

  // The answer kind of every later transfer (control included).
  void AnswerWith(PeerAnswer::Kind kind);
  // Bytes that later IN transfers hand out, in order.
  void QueueIn(std::vector<std::uint8_t> bytes);
  // Control requests answer IN data stages with these bytes.
  void SetControlReply(std::vector<std::uint8_t> bytes);
  // The next transfer pulls the device out before it answers.
  void UnplugDuringNextTransfer();
  void PullOut();

  std::vector<std::uint8_t> Written() const;
  std::vector<SetupPacket> Setups() const;

 private:
  PeerAnswer Finish(std::uint32_t moved);

  const DeviceInfo info_;
  mutable std::mutex mutex_;
  PeerAnswer::Kind kind_ = PeerAnswer::Kind::Ok;
  std::deque<std::uint8_t> in_;
  std::vector<std::uint8_t> controlReply_;
  std::vector<std::uint8_t> written_;
  std::vector<SetupPacket> setups_;
  bool unplugNext_ = false;
  std::function<void()> unplug_;
};

}  // namespace corvane::kit::test
