// SPDX-License-Identifier: Apache-2.0
#include "tests/usb/loopback_peer.h"

#include <algorithm>

namespace corvane::usbtest {
namespace {

// Answers the emulated device's transfers from memory: bulk OUT data is appended to one queue and
// bulk IN takes it from the front, while control requests are matched by type, direction and
// number. Before the normal answer, a transfer asks Interrupted whether a test has armed a stall,
// a failure or a removal for its endpoint. Tests and the thread that answers ioctls share this
// state, so the public methods take mutex_.
constexpr std::uint8_t kVendorClass = 0xFF;

// One setting of interface 3 with two bulk endpoints (attribute 0x02) of 512-byte packets.
kit::AltSettingInfo BulkPair(std::uint8_t alternateSetting, std::uint8_t out, std::uint8_t in) {
  kit::AltSettingInfo alt;
  alt.descriptor = {9, 4, 3, alternateSetting, 2, kVendorClass, 0, 0, 0};
  alt.endpoints = {{7, 5, out, 0x02, 512, 0}, {7, 5, in, 0x02, 512, 0}};
  return alt;
}

}  // namespace

LoopbackPeer::LoopbackPeer(std::uint16_t productId, std::uint16_t vendorId)
    : vendorId_(vendorId), productId_(productId) {}

// Changes what Descriptors returns from now on; a device already plugged in keeps the descriptors
// it was built from.
void LoopbackPeer::UseSecondAltSetting() {
  std::lock_guard lock(mutex_);
  secondAltSetting_ = true;
}

// Arming is a set entry, so arming twice before a transfer still stalls one transfer. Endpoint 0
// stands for the control pipe.
void LoopbackPeer::StallNext(std::uint8_t endpoint) {
  std::lock_guard lock(mutex_);
  stallNext_.insert(endpoint);
}

void LoopbackPeer::FailNext(std::uint8_t endpoint) {
  std::lock_guard lock(mutex_);
  failNext_.insert(endpoint);
}

void LoopbackPeer::UnplugDuringNext(std::uint8_t endpoint) {
  std::lock_guard lock(mutex_);
  unplugNext_.insert(endpoint);
}

// Gives the sizes the host asked for, not the bytes moved, and includes transfers that stalled,
// failed or got no answer.
std::vector<std::uint32_t> LoopbackPeer::TransferSizes(std::uint8_t endpoint) const {
  std::lock_guard lock(mutex_);
  std::vector<std::uint32_t> sizes;
  for (const auto& [address, size] : transfers_) {
    if (address == endpoint) sizes.push_back(size);
  }
  return sizes;
}

std::vector<std::uint8_t> LoopbackPeer::Stored() const {
  std::lock_guard lock(mutex_);
  return stored_;
}

kit::DeviceInfo LoopbackPeer::Descriptors() const {
  std::lock_guard lock(mutex_);
  kit::DeviceInfo info;
  info.device = {18, 1, 0x0200, 0, 0, 0, 64, vendorId_, productId_, 0x0100, 0, 0, 0, 1};
  info.configuration = {9, 2, 0, 4, 1, 0, 0x80, 50};
  for (std::uint8_t number = 0; number < 3; ++number) {
    kit::InterfaceInfo plain;
    plain.number = number;
    plain.altSettings.push_back({{9, 4, number, 0, 0, kVendorClass, 0, 0, 0}, {}});
    info.interfaces.push_back(plain);
  }
  kit::InterfaceInfo camera;
  camera.number = 3;
  camera.altSettings.push_back(BulkPair(0, kOut, kIn));
  if (secondAltSetting_) {
    camera.altSettings.push_back(BulkPair(1, 0x02, 0x82));
    // An index into altSettings. The emulation looks for endpoints in the active setting, so 0x02
    // and 0x82 then replace 0x01 and 0x81.
    camera.activeAltSetting = 1;
  }
  info.interfaces.push_back(camera);
  return info;
}

// The caller holds mutex_. Erasing disarms the entry, so the transfer after this one runs
// normally. A stall is taken first and leaves an armed failure or removal for later.
bool LoopbackPeer::Interrupted(std::uint8_t endpoint, kit::PeerAnswer* answer) {
  if (stallNext_.erase(endpoint) != 0) {
    *answer = {kit::PeerAnswer::Kind::Stall, 0};
    return true;
  }
  const bool unplug = unplugNext_.erase(endpoint) != 0;
  if (unplug || failNext_.erase(endpoint) != 0) {
    // Runs with mutex_ held, so the handler must not call back into this peer.
    if (unplug && unplug_) unplug_();
    *answer = {kit::PeerAnswer::Kind::Error, 0};
    return true;
  }
  return false;
}

kit::PeerAnswer LoopbackPeer::BulkOut(std::uint8_t endpoint, const std::uint8_t* data,
                                      std::uint32_t size) {
  std::lock_guard lock(mutex_);
  // Noted before the interruption check, so a test can see that a transfer arrived whatever its
  // outcome.
  transfers_.emplace_back(endpoint, size);
  kit::PeerAnswer answer;
  if (Interrupted(endpoint, &answer)) return answer;
  looped_.insert(looped_.end(), data, data + size);
  return {kit::PeerAnswer::Kind::Ok, size};
}

kit::PeerAnswer LoopbackPeer::BulkIn(std::uint8_t endpoint, std::uint8_t* data,
                                     std::uint32_t size) {
  std::lock_guard lock(mutex_);
  transfers_.emplace_back(endpoint, size);
  kit::PeerAnswer answer;
  if (Interrupted(endpoint, &answer)) return answer;
  // Returns at once instead of waiting for data; the emulation turns this answer into a URB that
  // stays pending.
  if (looped_.empty()) return {kit::PeerAnswer::Kind::Timeout, 0};
  // A read may come up short: with 5 bytes queued and 8 asked for, 5 are moved.
  const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(size, looped_.size()));
  std::copy_n(looped_.begin(), count, data);
  looped_.erase(looped_.begin(), looped_.begin() + count);
  return {kit::PeerAnswer::Kind::Ok, count};
}

kit::PeerAnswer LoopbackPeer::Control(const kit::SetupPacket& setup, std::uint8_t* data) {
  std::lock_guard lock(mutex_);
  kit::PeerAnswer answer;
  if (Interrupted(0, &answer)) return answer;
  // Bits 5 and 6 hold the request type, and 0x40 is vendor: 0xC1 & 0x60 gives 0x40.
  const bool vendor = (setup.bmRequestType & 0x60) == 0x40;
  const bool in = (setup.bmRequestType & 0x80) != 0;
  if (vendor && in && setup.bRequest == kReadPattern) {
    // The cast wraps the pattern at 256: byte 85 is 255 and byte 86 is 2.
    for (std::uint16_t i = 0; i < setup.wLength; ++i) data[i] = static_cast<std::uint8_t>(i * 3);
    return {kit::PeerAnswer::Kind::Ok, setup.wLength};
  }
  if (vendor && !in && setup.bRequest == kStore) {
    stored_.assign(data, data + setup.wLength);
    return {kit::PeerAnswer::Kind::Ok, setup.wLength};
  }
  return {kit::PeerAnswer::Kind::Stall, 0};
}

// Waits for a transfer in progress, so once this returns the former handler is no longer running
// and what it captured may go.
void LoopbackPeer::SetUnplugHandler(std::function<void()> unplug) {
  std::lock_guard lock(mutex_);
  unplug_ = std::move(unplug);
}

}  // namespace corvane::usbtest
