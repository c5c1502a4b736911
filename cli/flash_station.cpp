// SPDX-License-Identifier: Apache-2.0
// flash --station: the image loaded and checked once, then every camera
// flashed on a thread of its own as it is plugged in, until a signal ends
// the station. The main thread sleeps on the kit's notifications and on the
// ends of the cameras' runs, which come through the same queue.
#include <unistd.h>

#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "cli/camera_info_text.h"
#include "cli/commands.h"
#include "cli/device_binding.h"
#include "cli/flash_exit_code.h"
#include "cli/flash_interruption.h"
#include "cli/flash_json.h"
#include "cli/json_lines_view.h"
#include "cli/json_output.h"
#include "cli/port_path.h"
#include "cli/program_name.h"
#include "cli/run_log.h"
#include "cli/run_verdict.h"
#include "cli/silent_device_words.h"
#include "cli/station_json_lines.h"
#include "cli/station_lines.h"
#include "cli/station_output_pair.h"
#include "cli/station_view.h"
#include "cli/terminal_view.h"
#include "flash/flash_cameras.h"
#include "link/camera_port.h"

namespace corvane::cli {
namespace {

// Posted by a camera's thread when its run is over; wParam: deviceNumber.
constexpr std::uint32_t kRunEnded = notify::WM_DEVICE_REMOVED + 0x100;
// Posted from the kit's thread when a device was found silent.
constexpr std::uint32_t kSilentFound = kRunEnded + 1;

// Names the camera on the page as its run begins.
nlohmann::json CameraEvent(std::uint32_t number) {
  nlohmann::json event = {{"event", "camera"}, {"cameraInfo", AskCameraInfo(number)}};
  TagCamera(event, number, CameraPortPath(number));
  return event;
}

constexpr const char* kStoppedIdle =
    "corvane-cli: the station stopped; no camera was being written\n";

// The cameras the station knows of, by deviceNumber: one is flashed once per
// plugging in. A camera that stays attached after its verdict is not flashed
// again; once it leaves it is forgotten, so that plugging it in again flashes
// it again.
class Station {
 public:
  struct Setting {
    std::string path;  // the image's, as given
    const std::vector<std::string>& ports;
    RunLog* log;
    ImageFacts imageFacts;         // for the log
    const StationEventFeed& feed;  // the page's, when one is served
  };
  Station(UsbSession& session, const CheckedImage& image, StationOutput& output, Setting setting)
      : session_(session), image_(image), output_(output), setting_(std::move(setting)) {}
  ~Station() {
    for (auto& [number, camera] : cameras_) {
      if (camera.thread.joinable()) camera.thread.join();
    }
  }

  void Arrived(std::uint32_t number) {
    if (CamerasOnPorts({number}, setting_.ports).empty()) return;  // another slot's camera
    const auto known = cameras_.find(number);
    if (known == cameras_.end()) return Start(number, cameras_[number]);
    if (!known->second.running) return Start(number, known->second);
    // Plugged in again while its last run still ends: flashed once that is over.
    known->second.attached = true;
    known->second.again = true;
  }

  void Left(std::uint32_t number) {
    const auto known = cameras_.find(number);
    if (known == cameras_.end()) return;
    if (!known->second.running) {
      cameras_.erase(known);
      return;
    }
    known->second.attached = false;
    known->second.again = false;
  }

  void Ended(std::uint32_t number) {
    const auto known = cameras_.find(number);
    if (known == cameras_.end()) return;
    Camera& camera = known->second;
    camera.thread.join();
    camera.running = false;
    {
      // A signal sees the verdict out and the run ended, or neither: an idle
      // station that it ends at once has said all it had to.
      const FlashInterruption::Deferral deferral;
      output_.ShowVerdict(number, camera.view->Verdict(camera.outcome));
      stages_.Ended(number);
    }
    if (!camera.attached) {
      cameras_.erase(known);
    } else if (camera.again) {
      Start(number, camera);
    }
  }

  // Names each device found silent since the last look, once per plugging
  // in: logged first, as a run is, and with a signal waiting until both
  // lines are out.
  void NameSilentDevices() {
    const FlashInterruption::Deferral deferral;
    std::set<std::uint64_t> silent;
    for (const SilentDevice& device :
         SilentDevicesOnPorts(session_.SilentDevices(), setting_.ports)) {
      silent.insert(device.arrival);
      if (named_.count(device.arrival)) continue;
      LogSilentDevice(setting_.log, "flash", device, setting_.imageFacts);
      output_.ShowSilent(device);
    }
    named_ = std::move(silent);
  }

  bool Running() const {
    for (const auto& [number, camera] : cameras_) {
      if (camera.running) return true;
    }
    return false;
  }

 private:
  struct Camera {
    bool attached = true;
    bool again = false;  // plugged in again before its run ended
    bool running = false;
    std::unique_ptr<StationView> view;
    FlashOutcome outcome;  // written by the thread, read once it is joined
    std::thread thread;
  };

  void Start(std::uint32_t number, Camera& camera) {
    camera.again = false;
    if (FlashInterruption::StopAsked()) return;
    camera.running = true;
    camera.view = std::make_unique<StationView>(
        number, output_, stages_, FailureNotes(session_.Failures(), setting_.path, number),
        RunContext{RunKind::Flash, setting_.path, "the camera"});
    output_.Add(number, CameraPortPath(number));
    camera.thread = std::thread([this, number, &camera] {
      // Before the log asks the camera for its info: that is the run's
      // first transfer, which names the device.
      const DeviceBinding binding;
      LoggedRun logged(setting_.log, "flash", number, setting_.imageFacts);
      if (setting_.feed) setting_.feed(CameraEvent(number));
      camera.outcome = FlashOneCamera(logged.View(*camera.view), number, image_);
      logged.End(camera.outcome, FlashExitCode(camera.outcome.failure));
      session_.Post({kRunEnded, number, 0});
    });
  }

  UsbSession& session_;
  const CheckedImage& image_;
  StationOutput& output_;
  Setting setting_;
  StationStages stages_;
  std::map<std::uint32_t, Camera> cameras_;
  std::set<std::uint64_t> named_;  // the arrivals of the silent devices named
};

// The kit tells of a silent device on its own thread: the news is queued for
// the main thread, and no longer once the station is over.
class SilentDeviceNews {
 public:
  explicit SilentDeviceNews(UsbSession& session) : session_(session) {
    session.OnSilentDevice([&session] { session.Post({kSilentFound, 0, 0}); });
  }
  ~SilentDeviceNews() { session_.OnSilentDevice({}); }
  SilentDeviceNews(const SilentDeviceNews&) = delete;
  SilentDeviceNews& operator=(const SilentDeviceNews&) = delete;

 private:
  UsbSession& session_;
};

// Until a stop was asked for and no camera is being flashed any more.
int Serve(UsbSession& session, Station& station) {
  const SilentDeviceNews news(session);
  session.HandleNotifications();
  for (const std::uint32_t camera : session.Cameras()) station.Arrived(camera);
  station.NameSilentDevices();
  while (!FlashInterruption::StopAsked() || station.Running()) {
    const auto message = session.AwaitNotification(-1);
    if (!message) continue;
    const auto number = static_cast<std::uint32_t>(message->wParam);
    if (message->message == notify::WM_DEVICE_ARRIVED) station.Arrived(number);
    if (message->message == notify::WM_DEVICE_REMOVED) station.Left(number);
    if (message->message == kRunEnded) station.Ended(number);
    if (message->message == kSilentFound) station.NameSilentDevices();
  }
  const int signal = FlashInterruption::StopAsked();
  PrintError(std::string("the station stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
             "; the cameras it stopped hold an unverified image: flash them again");
  return InterruptedExitCode(signal);
}

// Loads and checks the image, shown as flash shows it; an unfit image ends
// the station with flash's own words (and result line), and its exit code.
std::optional<int> LoadStationImage(UsbSession& session, const std::string& path,
                                    FlashDisplay display, CheckedImage& image) {
  const RunContext run{RunKind::Flash, path, "the cameras"};
  if (display.json) {
    JsonLinesView view(session, FlashRequest{path, 0}, 0);
    const FlashOutcome loaded = LoadAndCheck(view, path, image);
    if (loaded.succeeded()) return std::nullopt;
    const Verdict verdict = Conclude(loaded, view.Facts(), run);
    PrintJsonLine(ResultEvent(loaded, verdict.code, verdict.message, verdict.hint));
    return verdict.code;
  }
  ProgressDisplay progress(stdout, isatty(STDOUT_FILENO) == 1);
  // Only loads and checks the image: no transfer progress to show.
  TerminalView view(session, FlashRequest{path, 0}, 0, progress, display.quiet);
  const FlashOutcome loaded = LoadAndCheck(view, path, image);
  view.ClearStatus();
  if (loaded.succeeded()) return std::nullopt;
  return Conclude(loaded, view.Facts(), run).code;
}

}  // namespace

int RunFlashStation(UsbSession& session, const std::string& path, FlashDisplay display,
                    const std::vector<std::string>& ports, RunLog* log,
                    const StationEventFeed& feed) {
  CamerasOnPorts({}, ports);  // refuses a malformed port path before anything else
  CheckedImage image;
  if (const auto refused = LoadStationImage(session, path, display, image)) return *refused;

  FlashInterruption::SetAtOnceLine(kStoppedIdle);
  const Station::Setting setting{path, ports, log, log ? FileFacts(path) : ImageFacts{}, feed};
  const auto emit = [&feed, &display](const nlohmann::json& event) {
    if (display.json) PrintJsonLine(event);
    if (feed) feed(event);
  };
  if (display.json) {
    // Whole lines made before any signal may need them.
    static const std::string onSigint = JsonText(StationStoppedEvent(SIGINT), -1) + "\n";
    static const std::string onSigterm = JsonText(StationStoppedEvent(SIGTERM), -1) + "\n";
    FlashInterruption::SetAtOnceOutput(onSigint.c_str(), onSigterm.c_str());
    StationJsonLines lines(feed);
    emit(StationStartedEvent(image.family));
    Station station(session, image, lines, setting);
    const int code = Serve(session, station);
    emit(StationStoppedEvent(FlashInterruption::StopAsked()));
    return code;
  }
  StationLines lines(stdout, isatty(STDOUT_FILENO) == 1, display.quiet);
  if (!display.quiet) {
    lines.Say("Flashing every camera of family " + std::to_string(image.family) +
              " that is plugged in; Ctrl-C ends the station");
  }
  StationJsonLines page(feed, false);
  StationOutputPair both(lines, page);
  emit(StationStartedEvent(image.family));
  Station station(session, image, both, setting);
  const int code = Serve(session, station);
  emit(StationStoppedEvent(FlashInterruption::StopAsked()));
  return code;
}

}  // namespace corvane::cli
