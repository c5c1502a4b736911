// SPDX-License-Identifier: Apache-2.0
#pragma once
// Everything list and flash need around the camera link for one command:
// the bus (virtual cameras or libusb), the trace and capture sinks, the
// driver connection with the message queue that receives its notifications,
// and the cameras attached, kept in step with those notifications.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/records/capture_file.h"
#include "cli/session/transfer_activity.h"
#include "cli/views/hex_trace.h"
#include "cli/views/trace_fan_out.h"
#include "cli/views/transfer_progress.h"
#include "cli/words/transfer_failures.h"
#include "fleet/attached_cameras.h"
#include "fleet/camera_source.h"
#include "fleet/silent_devices.h"
#include "kit/bus.h"
#include "platform/clock.h"
#include "platform/notify.h"
#include "sim/settings/plug_script.h"
#include "sim/settings/simulate_option.h"

namespace corvane::cli {

struct UsbOptions {
  std::optional<std::vector<sim::SimulatedCameraSetup>> simulated;  // nothing: real USB
  bool virtualTime = false;                                         // only with simulated cameras
  bool trace = false;             // every transfer in hex on stderr
  bool kitEvents = false;         // the kit's device calls and failed transfers on stderr
  bool libusbDebug = false;       // libusb's own debug log
  std::string capturePath;        // empty: no capture
  bool transferProgress = false;  // count the bulk bytes for Transfers()
};

class UsbSession : public fleet::CameraSource {
 public:
  // Opens the driver connection and waits until the cameras attached now have
  // been reported; those not identified when the wait gives up are silent
  // devices. Throws Failure when any of it cannot be done.
  explicit UsbSession(const UsbOptions& options);
  ~UsbSession() override;
  UsbSession(const UsbSession&) = delete;
  UsbSession& operator=(const UsbSession&) = delete;

  // Applies the arrival and removal notifications posted so far.
  void HandleNotifications() override;
  // Sleeps until a notification is posted (at most `timeoutMs` of real
  // time; negative: no limit), applies it and returns it; nothing when none
  // came. Wakes for the kit's notifications, never looks for cameras itself.
  std::optional<notify::Message> AwaitNotification(int timeoutMs) override;
  // Queues a message of the command's own (e.g. from a camera's thread) to
  // wake AwaitNotification; safe from any thread.
  void Post(const notify::Message& message) override { queue_.Enqueue(message); }
  // deviceNumbers in arrival order, as of the last HandleNotifications.
  const std::vector<std::uint32_t>& Cameras() const override { return cameras_.List(); }
  // Matching devices that were seen but could not be opened.
  std::vector<kit::AccessProblem> AccessProblems() const;
  // Attached devices with the camera's USB ids that did not answer their
  // identity requests, so are no camera of Cameras().
  std::vector<fleet::SilentDevice> SilentDevices() const override {
    return watch_->SilentDevices();
  }
  // Calls `listener` on the kit's thread whenever a device is found silent;
  // reset it (empty) before the session ends.
  void OnSilentDevice(std::function<void()> listener) override {
    watch_->OnSilent(std::move(listener));
  }
  // Call after the command's own verdict. When the capture file could not be
  // written completely, says so on stderr and turns a success into
  // kExitOutputLost; returns `code` otherwise.
  int FinishCapture(int code) const;
  // The download's and the read-back's progress (with transferProgress).
  TransferProgress& Transfers() { return transfers_; }
  // The last failed transfer of each camera, for the cause of a failure.
  TransferFailures& Failures() { return failures_; }

 private:
  void Open(const UsbOptions& options);
  // When a transfer ran on past its own time-out: the cameras whose identity
  // is not done yet count as silent devices.
  void GiveUpOnIdentities();
  // Undoes Open in reverse order, however far it got.
  void Shutdown();

  std::unique_ptr<clock::VirtualClock> virtualClock_;
  std::optional<clock::ScopedClock> scopedClock_;
  std::unique_ptr<CaptureFile> capture_;
  std::unique_ptr<HexTrace> hexTrace_;
  TransferProgress transfers_;
  TransferFailures failures_;
  TraceFanOut traceSinks_;
  std::unique_ptr<kit::Bus> bus_;
  fleet::SilentDeviceWatch* watch_ = nullptr;    // within bus_
  TransferActivity* activity_ = nullptr;         // within bus_
  std::unique_ptr<sim::PlugScript> plugScript_;  // stopped before the bus goes
  notify::MessageQueue queue_;
  std::optional<notify::ScopedWindow> window_;
  bool connected_ = false;
  fleet::AttachedCameras cameras_;
  std::string capturePath_;
};

}  // namespace corvane::cli
