// SPDX-License-Identifier: Apache-2.0
#pragma once
// A LibusbBus driven directly, on an emulated bus.
#include <gtest/gtest.h>

#include "kit/libusb/libusb_bus.h"
#include "link/driver_connection.h"
#include "tests/usb/bus_event_log.h"
#include "tests/usb/usb_testbed.h"

namespace corvane::usbtest {

class LibusbBusTest : public ::testing::Test {
 protected:
  using Kind = BusEventLog::Event::Kind;

  explicit LibusbBusTest(kit::DeviceChangeWatch watch = {}) : bus_(CameraDeviceIds(), watch) {}

  void SetUp() override {
    ASSERT_TRUE(testbed_.InMockEnvironment())
        << "not on the emulated bus: run under umockdev-wrapper (ctest does), or libusb sees "
           "only this machine's devices";
  }

  // Starts the bus and waits for the end of its enumeration.
  void Start() {
    ASSERT_EQ(bus_.Start(events_), KIT_SUCCESS);
    ASSERT_TRUE(events_.WaitFor(Kind::EnumerationComplete));
  }

  kit::BusDeviceId LastArrived() const {
    kit::BusDeviceId id = 0;
    for (const auto& event : events_.Events()) {
      if (event.kind == Kind::Arrived) id = event.device;
    }
    return id;
  }

  UsbTestbed testbed_;
  BusEventLog events_;
  kit::LibusbBus bus_;  // stopped before the events log and the testbed go
};

}  // namespace corvane::usbtest
