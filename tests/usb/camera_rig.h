// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where virtual cameras sit for the link: on the simulated bus, or behind
// emulated usbfs devices under the real libusb. The same session run on both
// must look the same from above the kit.
#include <memory>

#include "kit/bus.h"
#include "kit/libusb/libusb_bus.h"
#include "kit/simulated/simulated_bus.h"
#include "link/driver_connection.h"
#include "sim/virtual_camera.h"
#include "tests/usb/usb_testbed.h"

namespace corvane::usbtest {

class CameraRig {
 public:
  virtual ~CameraRig() = default;
  virtual kit::Bus& bus() = 0;
  // Returns a number by which Unplug knows the camera.
  virtual int Plug(std::shared_ptr<sim::VirtualCamera> camera) = 0;
  virtual void Unplug(int camera) = 0;
};

class SimulatedRig : public CameraRig {
 public:
  kit::Bus& bus() override { return bus_; }
  int Plug(std::shared_ptr<sim::VirtualCamera> camera) override {
    return static_cast<int>(bus_.Plug(std::move(camera)));
  }
  void Unplug(int camera) override { bus_.Unplug(static_cast<kit::BusDeviceId>(camera)); }

 private:
  kit::SimulatedBus bus_;
};

class EmulatedRig : public CameraRig {
 public:
  kit::Bus& bus() override { return bus_; }
  int Plug(std::shared_ptr<sim::VirtualCamera> camera) override {
    return testbed_.Plug(std::move(camera));
  }
  void Unplug(int camera) override { testbed_.Unplug(camera); }
  UsbTestbed& testbed() { return testbed_; }

 private:
  UsbTestbed testbed_;
  kit::LibusbBus bus_{CameraDeviceIds()};  // stopped before the testbed goes
};

}  // namespace corvane::usbtest
