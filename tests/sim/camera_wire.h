// SPDX-License-Identifier: Apache-2.0
#pragma once
// A virtual camera on the simulated bus, reached through raw kit calls on its
// interface 3, as the host would reach it. The clock is virtual.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/simulated/simulated_bus.h"
#include "kit/wdu.h"
#include "platform/clock.h"
#include "sim/virtual_camera.h"
#include "tests/kit/callback_log.h"

namespace corvane::sim::test {

using Bytes = std::vector<std::uint8_t>;

Bytes LE32(std::uint32_t value);
// 8 header bytes: the signed length, then 4 zero bytes.
Bytes Header(std::int32_t length);

class CameraWire : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Plugs a camera with these settings and takes its interface 3.
  void Attach(CameraSettings settings);
  static CameraSettings TestSettings();

  // One bulk transfer; `moved` receives the count.
  DWORD Out(const Bytes& bytes, DWORD* moved = nullptr);
  DWORD In(std::uint32_t size, Bytes* bytes);
  // The vendor reset request.
  DWORD Reset();

  // Header and answer; returns the step size the camera answered, or
  // nothing when a transfer failed.
  std::optional<std::int32_t> Announce(std::int32_t length);
  // Whole framed transfers, done the host's way; false on any failure,
  // including a refusal (step size 0 or less).
  bool Write(const Bytes& block);
  bool Read(std::uint32_t length, Bytes* block);
  // A command packet addressed to this camera, and its reply read.
  Bytes Packet(std::uint16_t code, const Bytes& payload = {}) const;
  bool Command(std::uint16_t code, const Bytes& payload, std::uint32_t replySize, Bytes* reply);

  clock::VirtualClock clock_;
  std::unique_ptr<clock::ScopedClock> scopedClock_;
  kit::SimulatedBus bus_;
  kit::test::CallbackLog log_;
  WDU_DRIVER_HANDLE driver_ = nullptr;
  std::shared_ptr<VirtualCamera> camera_;
  kit::BusDeviceId deviceId_ = 0;
  WDU_DEVICE_HANDLE handle_ = nullptr;
};

}  // namespace corvane::sim::test
