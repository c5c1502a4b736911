// SPDX-License-Identifier: Apache-2.0
#include "tests/kit/test_device.h"

#include <algorithm>

namespace corvane::kit::test {

// Builds USB descriptors from a short layout and plays the device behind them. Each transfer
// records or supplies its bytes under the mutex, releases it, and ends in Finish, which picks the
// answer and may first pull the device out. Tests steer this through the setters and read back
// copies, possibly from another thread. The unplug handler is called with the mutex free, so it
// may come back into the device.
DeviceInfo MakeDeviceInfo(std::uint16_t vendor, std::uint16_t product,
                          std::vector<InterfaceLayout> interfaces, std::uint8_t deviceClass) {
  DeviceInfo info;
  info.device = WDU_DEVICE_DESCRIPTOR{18,     1,       0x0200, deviceClass, 0, 0, 64,
                                      vendor, product, 0x0100, 0,           0, 0, 1};
  // The interface count is taken from the list, as the endpoint counts are below, so the
  // descriptors agree with the layout.
  info.configuration = WDU_CONFIGURATION_DESCRIPTOR{
      9, 2, 0, static_cast<std::uint8_t>(interfaces.size()), 1, 0, 0x80, 50};
  for (const InterfaceLayout& setup : interfaces) {
    AltSettingInfo alt;
    alt.descriptor = WDU_INTERFACE_DESCRIPTOR{9,
                                              4,
                                              setup.number,
                                              0,
                                              static_cast<std::uint8_t>(setup.endpoints.size()),
                                              setup.interfaceClass,
                                              setup.subClass,
                                              setup.protocol,
                                              0};
    for (std::uint8_t address : setup.endpoints) {
      alt.endpoints.push_back(WDU_ENDPOINT_DESCRIPTOR{7, 5, address, 2, 512, 0});
    }
    // Each interface gets exactly one alternate setting.
    info.interfaces.push_back(InterfaceInfo{setup.number, {alt}, 0});
  }
  return info;
}

PeerAnswer TestDevice::BulkOut(std::uint8_t, const std::uint8_t* data, std::uint32_t size) {
  {
    // The inner scope must end before Finish, which locks the same non-recursive mutex. The bytes
    // are kept even when the answer turns out to be a stall.
    std::lock_guard lock(mutex_);
    written_.insert(written_.end(), data, data + size);
  }
  return Finish(size);
}

PeerAnswer TestDevice::BulkIn(std::uint8_t, std::uint8_t* data, std::uint32_t size) {
  std::uint32_t moved = 0;
  {
    std::lock_guard lock(mutex_);
    // Stops at whichever runs out first: with 3 bytes queued and 8 requested, 3 are moved and the
    // rest of the buffer is untouched. All IN endpoints draw from this one queue.
    while (moved < size && !in_.empty()) {
      data[moved++] = in_.front();
      in_.pop_front();
    }
  }
  return Finish(moved);
}

PeerAnswer TestDevice::Control(const SetupPacket& setup, std::uint8_t* data) {
  std::uint32_t moved = 0;
  {
    std::lock_guard lock(mutex_);
    setups_.push_back(setup);
    // The top bit marks a request whose data goes to the host. The reply is cut to wLength and not
    // used up, so later requests get it again. In the other direction the data is not kept, and
    // the full wLength counts as moved.
    if (setup.bmRequestType & 0x80) {
      moved =
          static_cast<std::uint32_t>(std::min<std::size_t>(setup.wLength, controlReply_.size()));
      std::copy_n(controlReply_.begin(), moved, data);
    } else {
      moved = setup.wLength;
    }
  }
  return Finish(moved);
}

PeerAnswer TestDevice::Finish(std::uint32_t moved) {
  std::function<void()> unplug;
  PeerAnswer::Kind kind;
  {
    std::lock_guard lock(mutex_);
    if (unplugNext_) unplug = unplug_;
    // Cleared whether or not a handler is set, so the request affects one transfer only.
    unplugNext_ = false;
    kind = kind_;
  }
  // Runs before the answer is returned, so the bus learns of the removal while its transfer is
  // still under way.
  if (unplug) unplug();
  return PeerAnswer{kind, moved};
}

void TestDevice::SetUnplugHandler(std::function<void()> unplug) {
  std::lock_guard lock(mutex_);
  unplug_ = std::move(unplug);
}

void TestDevice::AnswerWith(PeerAnswer::Kind kind) {
  std::lock_guard lock(mutex_);
  kind_ = kind;
}

void TestDevice::QueueIn(std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  // Adds behind bytes still waiting, whereas SetControlReply replaces the earlier reply.
  in_.insert(in_.end(), bytes.begin(), bytes.end());
}

void TestDevice::SetControlReply(std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  controlReply_ = std::move(bytes);
}

void TestDevice::UnplugDuringNextTransfer() {
  std::lock_guard lock(mutex_);
  unplugNext_ = true;
}

void TestDevice::PullOut() {
  std::function<void()> unplug;
  {
    std::lock_guard lock(mutex_);
    // Copied, not moved, so the handler stays in place for a later call and the copy remains valid
    // if another thread replaces it meanwhile.
    unplug = unplug_;
  }
  if (unplug) unplug();
}

std::vector<std::uint8_t> TestDevice::Written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::vector<SetupPacket> TestDevice::Setups() const {
  std::lock_guard lock(mutex_);
  return setups_;
}

}  // namespace corvane::kit::test
