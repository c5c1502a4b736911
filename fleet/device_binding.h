// SPDX-License-Identifier: Apache-2.0
#pragma once
// A camera's run talks to one device: the one its first transfer reached.
// The link addresses commands by deviceNumber, and a camera pulled out and
// plugged in again gets its number back at once, as a new device to the
// bus; a run still ending for the camera that left would otherwise send its
// last commands (a status poll, the read-back) to the new one. Bound, the
// thread's transfers to any other device are refused as to a device gone,
// so the old run fails as the camera's leaving made it, and the new camera
// hears only its own run.
#include "kit/bus.h"

namespace corvane::fleet {

class DeviceBinding {
 public:
  // Binds the calling thread until destroyed, on the same thread.
  DeviceBinding();
  ~DeviceBinding();
  DeviceBinding(const DeviceBinding&) = delete;
  DeviceBinding& operator=(const DeviceBinding&) = delete;

  // For a thread that ends with its run: bound until it ends.
  static void BindCallingThread();
  // Before each transfer of the calling thread: false when the thread is
  // bound to another device than `device`; the first transfer of a bound
  // thread names its device.
  static bool Admits(kit::BusDeviceId device);
};

}  // namespace corvane::fleet
