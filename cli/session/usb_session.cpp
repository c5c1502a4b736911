// SPDX-License-Identifier: Apache-2.0
#include "cli/session/usb_session.h"

#include <limits>

#include "cli/commands/image_file.h"
#include "cli/options/program_name.h"
#include "cli/session/attached_reports_wait.h"
#include "cli/session/real_usb_bus.h"
#include "cli/words/failure.h"
#include "fleet/stoppable_bus.h"
#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "link/driver_connection.h"
#include "link/identity_requests.h"

namespace corvane::cli {
namespace {

// Opening a real camera may take a few seconds of retries while udev grants
// access; a simulated bus reports at once. The identity requests then keep
// the wait going for as long as they make progress.
constexpr std::uint32_t kAttachedReportsQuietMs = 15000;

}  // namespace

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
    capture_ = CaptureFile::Create(options.capturePath);
    traceSinks_.Add(*capture_);
  }
  if (options.trace || options.kitEvents) {
    hexTrace_ = std::make_unique<HexTrace>(
        stderr, options.trace ? HexTrace::Detail::Transfers : HexTrace::Detail::Events);
    traceSinks_.Add(*hexTrace_);
  }
  if (options.transferProgress) traceSinks_.Add(transfers_);
  traceSinks_.Add(failures_);
  kit::SetTraceSink(&traceSinks_);

  std::unique_ptr<kit::Bus> bus;
  if (options.simulated) {
    auto simulated = std::make_unique<kit::SimulatedBus>();
    plugScript_ = std::make_unique<sim::PlugScript>(*simulated, *options.simulated, LoadImageFile);
    bus = std::move(simulated);
  } else {
    bus = MakeRealUsbBus(options.libusbDebug);
  }
  auto watch = std::make_unique<fleet::SilentDeviceWatch>(std::move(bus), CameraDeviceIds());
  watch_ = watch.get();
  auto activity = std::make_unique<TransferActivity>(std::move(watch));
  activity_ = activity.get();
  bus_ = std::make_unique<fleet::StoppableBus>(std::move(activity));
  kit::UseBus(bus_.get());

  window_.emplace(queue_);
  if (Failed(OpenDriverConnection(window_->handle()))) {
    throw Failure(kExitUnavailable, "cannot open the driver connection: USB is not usable here");
  }
  connected_ = true;
  if (!AwaitAttachedReports(driverHandle, *activity_, kAttachedReportsQuietMs)) {
    GiveUpOnIdentities();
  }
  HandleNotifications();
}

void UsbSession::GiveUpOnIdentities() {
  // The exchange under way ends with its link reset, so the camera is left
  // ready for the next run; the cameras after it are declined unasked.
  FinishIdentityExchanges();
  const bool reported = kit::WaitForAttachedReports(driverHandle, kAttachedReportsQuietMs);
  watch_->CountUnaskedAsSilent(KIT_TIMEOUT);
  ResumeIdentityRequests();
  if (!reported) throw Failure(kExitUnavailable, "USB did not report the attached cameras in time");
}

void UsbSession::Shutdown() {
  plugScript_.reset();
  if (connected_) CloseDriverConnection();
  connected_ = false;
  window_.reset();
  kit::UseBus(nullptr);
  kit::SetTraceSink(nullptr);
}

void UsbSession::HandleNotifications() {
  while (const auto message = queue_.TryTake()) cameras_.Apply(*message);
}

std::optional<notify::Message> UsbSession::AwaitNotification(int timeoutMs) {
  // About 24 days: as good as no limit for a command, and still a valid wait.
  const auto message = queue_.Take(timeoutMs < 0 ? std::numeric_limits<int>::max() : timeoutMs);
  if (message) cameras_.Apply(*message);
  return message;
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
