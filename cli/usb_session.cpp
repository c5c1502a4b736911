// SPDX-License-Identifier: Apache-2.0
#include "cli/usb_session.h"

#include <algorithm>
#include <cstdlib>

#include "cli/failure.h"
#include "cli/program_name.h"
#include "cli/stoppable_bus.h"
#include "cli/virtual_cameras.h"
#include "kit/kit.h"
#include "kit/libusb/libusb_bus.h"
#include "link/driver_connection.h"

namespace corvane::cli {
namespace {

// Opening a real camera may take a few seconds of retries while udev grants
// access; a simulated bus reports at once.
constexpr std::uint32_t kAttachedReportsTimeoutMs = 15000;

// libusb reads LIBUSB_DEBUG as it initialises: 4 is its most detailed log.
void SetLibusbDebug() {
#ifdef _WIN32
  _putenv_s("LIBUSB_DEBUG", "4");
#else
  ::setenv("LIBUSB_DEBUG", "4", 1);
#endif
}

}  // namespace

// The destructor does not run for an object whose constructor throws, so the catch block undoes
// whatever Open had set up before passing the exception on.
UsbSession::UsbSession(const UsbOptions& options) : capturePath_(options.capturePath) {
  try {
    Open(options);
  } catch (...) {
    Shutdown();
    throw;
  }
}

UsbSession::~UsbSession() {
  Shutdown();
}

void UsbSession::Open(const UsbOptions& options) {
  if (options.virtualTime) {
    virtualClock_ = std::make_unique<clock::VirtualClock>();
    scopedClock_.emplace(*virtualClock_);
  }
  if (!options.capturePath.empty()) {
    std::string error;
    capture_ = kit::capture::PcapCapture::Create(options.capturePath, &error);
    if (!capture_) {
      throw Failure(kExitCantCreate, "cannot create the capture: " + error);
    }
    traceSinks_.Add(*capture_);
  }
  if (options.trace || options.kitEvents) {
    // One HexTrace serves both options, and trace wins when both are set.
    hexTrace_ = std::make_unique<HexTrace>(
        stderr, options.trace ? HexTrace::Detail::Transfers : HexTrace::Detail::Events);
    traceSinks_.Add(*hexTrace_);
  }
  if (options.transferProgress) traceSinks_.Add(transfers_);
  // Registered after every sink has been added and before the bus is created, so the opening of
  // the cameras can be traced too.
  if (!traceSinks_.empty()) kit::SetTraceSink(&traceSinks_);

  std::unique_ptr<kit::Bus> bus;
  if (options.simulated) {
    bus = MakeVirtualCameraBus(*options.simulated);
  } else {
    // The variable has to be set before the LibusbBus is constructed, since libusb reads it only
    // while initialising.
    if (options.libusbDebug) SetLibusbDebug();
    bus = std::make_unique<kit::LibusbBus>(CameraDeviceIds());
  }
  // The wrapper takes over the inner bus and bus_ owns the wrapper. The kit gets only a raw
  // pointer, which Shutdown clears before bus_ is destroyed.
  bus_ = std::make_unique<StoppableBus>(std::move(bus));
  kit::UseBus(bus_.get());

  window_.emplace(queue_);
  if (Failed(OpenDriverConnection(window_->handle()))) {
    throw Failure(kExitUnavailable, "cannot open the driver connection: USB is not usable here");
  }
  // Set before the wait, so that a timeout below still makes Shutdown close the connection.
  connected_ = true;
  if (!kit::WaitForAttachedReports(driverHandle, kAttachedReportsTimeoutMs)) {
    throw Failure(kExitUnavailable, "USB did not report the attached cameras in time");
  }
  // Applies the arrivals queued during the wait, so the camera list is already filled when the
  // constructor returns.
  HandleNotifications();
}

// Runs after a partial Open as well as a full one, which is why the connection is closed only if
// it was opened. The connection goes before the window whose handle it was given, and the kit lets
// go of the bus and the sinks before the members behind them are destroyed.
void UsbSession::Shutdown() {
  if (connected_) CloseDriverConnection();
  connected_ = false;
  window_.reset();
  kit::UseBus(nullptr);
  kit::SetTraceSink(nullptr);
}

void UsbSession::HandleNotifications() {
  // Empties the queue in posting order, so an arrival followed by a removal of the same device
  // leaves it out of the list. A removal for a number not in the list is ignored.
  while (const auto message = queue_.TryTake()) {
    const auto deviceNumber = static_cast<std::uint32_t>(message->wParam);
    if (message->message == notify::WM_DEVICE_ARRIVED) {
      cameras_.push_back(deviceNumber);
    } else if (message->message == notify::WM_DEVICE_REMOVED) {
      const auto it = std::find(cameras_.begin(), cameras_.end(), deviceNumber);
      if (it != cameras_.end()) cameras_.erase(it);
    }
  }
}

std::vector<kit::AccessProblem> UsbSession::AccessProblems() const {
  return kit::AccessProblems();
}

int UsbSession::FinishCapture(int code) const {
  std::string error;
  if (!capture_ || capture_->Healthy(&error)) return code;
  PrintError("the capture " + capturePath_ + " is incomplete: " + error);
  return code == kExitOk ? kExitOutputLost : code;
}

}  // namespace corvane::cli
