// SPDX-License-Identifier: Apache-2.0
#pragma once
// The virtual clock, the kit's trace and a recording window for the
// registry's messages, around a driver connection opened on a given bus.
// The link tests use it on the simulated bus, the USB tests on libusb.
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/bus.h"
#include "kit/kit.h"
#include "kit/testing/trace_recorder.h"
#include "link/commands.h"
#include "link/device_table.h"
#include "link/driver_connection.h"
#include "platform/clock.h"
#include "platform/notify.h"

namespace corvane {

class LinkSession {
 public:
  explicit LinkSession(kit::Bus& bus)
      : clockScope_(clock_), traceScope_(trace_), window_(messages_) {
    kit::UseBus(&bus);
  }
  ~LinkSession() {
    CloseDriverConnection();
    kit::UseBus(nullptr);
  }
  LinkSession(const LinkSession&) = delete;
  LinkSession& operator=(const LinkSession&) = delete;

  void Open() { ASSERT_EQ(OpenDriverConnection(window_.handle()), kOk); }

  void ExpectMessage(std::uint32_t message, std::uint32_t deviceNumber) {
    const auto got = messages_.Take(10000);
    ASSERT_TRUE(got.has_value()) << "no message posted";
    EXPECT_EQ(*got, (notify::Message{message, deviceNumber, 0}));
  }

  bool Recorded(std::uint32_t deviceNumber) {
    WDU_DEVICE_HANDLE handle = nullptr;
    std::uint16_t linkTag = 0;
    return FindDevice(deviceNumber, &handle, &linkTag) == kOk;
  }

  // Polls the programming status as the flash sequence does, the clock
  // moving half a second between polls.
  void WaitForProgramming(std::uint32_t deviceNumber) {
    ProgramStatus status{};
    for (int poll = 0; poll < 100; ++poll) {
      ASSERT_EQ(QueryProgramStatus(deviceNumber, &status), kOk);
      if (status.percent == 100) return;
      clock_.Advance(500);
    }
    FAIL() << "programming never reached 100 per cent";
  }

  clock::VirtualClock clock_;
  clock::ScopedClock clockScope_;
  kit::TraceRecorder trace_;
  kit::ScopedTraceSink traceScope_;
  notify::MessageQueue messages_;
  notify::ScopedWindow window_;
};

}  // namespace corvane
