// SPDX-License-Identifier: Apache-2.0
#include "fleet/station.h"

#include "fleet/device_binding.h"
#include "fleet/stop_request.h"
#include "link/camera_port.h"

namespace corvane::fleet {
namespace {

// Posted by a camera's thread when its run is over; wParam: deviceNumber.
constexpr std::uint32_t kRunEnded = notify::WM_DEVICE_REMOVED + 0x100;
// Posted from the kit's thread when a device was found silent.
constexpr std::uint32_t kSilentFound = kRunEnded + 1;

// The kit tells of a silent device on its own thread: the news is queued for
// the station's thread, and no longer once the station is over.
class SilentDeviceNews {
 public:
  explicit SilentDeviceNews(CameraSource& source) : source_(source) {
    source.OnSilentDevice([&source] { source.Post({kSilentFound, 0, 0}); });
  }
  ~SilentDeviceNews() { source_.OnSilentDevice({}); }
  SilentDeviceNews(const SilentDeviceNews&) = delete;
  SilentDeviceNews& operator=(const SilentDeviceNews&) = delete;

 private:
  CameraSource& source_;
};

}  // namespace

Station::Station(CameraSource& source, const CheckedImage& image, RunListener& listener,
                 StationSetting setting)
    : source_(source), image_(image), listener_(listener), setting_(std::move(setting)) {}

Station::~Station() {
  for (auto& [number, camera] : cameras_) {
    if (camera.thread.joinable()) camera.thread.join();
  }
}

int Station::Serve() {
  listener_.StationStarted(image_.family);
  const SilentDeviceNews news(source_);
  source_.HandleNotifications();
  for (const std::uint32_t camera : source_.Cameras()) Arrived(camera);
  NameSilentDevices();
  while (!StopRequest::Asked() || Running()) {
    if (const auto message = source_.AwaitNotification(-1)) Handle(*message);
  }
  const int cause = StopRequest::Asked();
  listener_.StationStopped(cause);
  return cause;
}

void Station::Handle(const notify::Message& message) {
  const auto number = static_cast<std::uint32_t>(message.wParam);
  if (message.message == notify::WM_DEVICE_ARRIVED) Arrived(number);
  if (message.message == notify::WM_DEVICE_REMOVED) Left(number);
  if (message.message == kRunEnded) Ended(number);
  if (message.message == kSilentFound) NameSilentDevices();
}

void Station::Arrived(std::uint32_t number) {
  if (!setting_.serves(CameraPortPath(number))) return;  // another station's camera
  const auto known = cameras_.find(number);
  if (known == cameras_.end()) return Start(number, cameras_[number]);
  if (!known->second.running) return Start(number, known->second);
  // Plugged in again while its last run still ends: flashed once that is over.
  known->second.attached = true;
  known->second.again = true;
}

void Station::Left(std::uint32_t number) {
  const auto known = cameras_.find(number);
  if (known == cameras_.end()) return;
  if (!known->second.running) {
    cameras_.erase(known);
    return;
  }
  known->second.attached = false;
  known->second.again = false;
}

void Station::Ended(std::uint32_t number) {
  const auto known = cameras_.find(number);
  if (known == cameras_.end()) return;
  Camera& camera = known->second;
  camera.thread.join();
  camera.running = false;
  {
    // An interruption sees the run's end told and the run ended, or
    // neither: an idle station that it ends at once has said all it had to.
    const UninterruptedStep step;
    listener_.RunEnded(camera.run->Record());
    stages_.Ended(number);
  }
  if (!camera.attached) {
    cameras_.erase(known);
  } else if (camera.again) {
    Start(number, camera);
  }
}

// Each device found silent since the last look, once per plugging in, told
// whole before an interruption is handled.
void Station::NameSilentDevices() {
  const UninterruptedStep step;
  std::set<std::uint64_t> silent;
  for (const SilentDevice& device : source_.SilentDevices()) {
    if (!setting_.serves(device.portPath)) continue;
    silent.insert(device.arrival);
    if (!named_.count(device.arrival)) listener_.SilentDeviceFound(device);
  }
  named_ = std::move(silent);
}

bool Station::Running() const {
  for (const auto& [number, camera] : cameras_) {
    if (camera.running) return true;
  }
  return false;
}

void Station::Start(std::uint32_t number, Camera& camera) {
  camera.again = false;
  if (StopRequest::Asked()) return;
  camera.running = true;
  RunRecord record;
  record.deviceNumber = number;
  record.portPath = CameraPortPath(number);
  record.image = setting_.image;
  camera.run = std::make_unique<RecordedRun>(record, listener_, &stages_);
  listener_.RunStarted(record);
  camera.thread = std::thread([this, number, &camera] {
    // Before the camera is asked for its info: that is the run's first
    // transfer, which names the device.
    const DeviceBinding binding;
    camera.run->Begin(setting_.askCameraInfo);
    camera.run->Finish(FlashOneCamera(*camera.run, number, image_, setting_.rewrite));
    source_.Post({kRunEnded, number, 0});
  });
}

}  // namespace corvane::fleet
