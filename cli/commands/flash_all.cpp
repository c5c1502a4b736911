// SPDX-License-Identifier: Apache-2.0
#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>

#include "cli/commands/camera_choice.h"
#include "cli/commands/commands.h"
#include "cli/commands/flash_interruption.h"
#include "cli/options/port_path.h"
#include "cli/options/program_name.h"
#include "cli/records/logged_runs.h"
#include "cli/views/camera_json_views.h"
#include "cli/views/camera_line_views.h"
#include "cli/views/cameras_page.h"
#include "cli/views/flash_json.h"
#include "cli/views/json_lines_view.h"
#include "cli/views/terminal_view.h"
#include "cli/words/failure.h"
#include "cli/words/flash_exit_code.h"
#include "cli/words/run_verdict.h"
#include "cli/words/silent_device_words.h"
#include "fleet/recorded_cameras.h"
#include "fleet/run_fan_out.h"
#include "wire/device_number_text.h"

namespace corvane::cli {
namespace {

// Which ending of several decides the exit code: a camera known to hold a
// wrong image outweighs one that stopped answering.
int Severity(ExitCode code) {
  switch (code) {
    case kExitOk:
      return 0;
    case kExitProtocol:
      return 1;
    case kExitVerifyFailed:
      return 2;
    default:
      return 3;
  }
}

std::string EndingText(const CameraRun& run, const CameraRunViews& views) {
  if (Skipped(run)) return "skipped: of another family than the image";
  return views.WordsOf(run).ending;
}

using PortPathMap = std::map<std::uint32_t, std::string>;

// Each camera's line starts with its name and where it sits.
std::vector<std::string> LineNames(const std::vector<std::uint32_t>& cameras,
                                   const PortPathMap& portPaths) {
  std::vector<std::string> names;
  for (const std::uint32_t camera : cameras)
    names.push_back(CameraName(camera, portPaths.at(camera)));
  return names;
}

void PrintRow(const std::string& camera, const std::string& port, const std::string& ending,
              const std::string& code) {
  std::printf("%-12s %-12s %-56s %s\n", camera.c_str(), port.empty() ? "-" : port.c_str(),
              ending.c_str(), code.c_str());
}

// The table after every camera's line; the devices that did not answer at
// the end, without a deviceNumber (as list shows them).
void PrintTable(const std::vector<CameraRun>& runs, const std::vector<fleet::SilentDevice>& silent,
                const CameraRunViews& views, const PortPathMap& portPaths) {
  std::printf("\n");
  PrintRow("camera", "port", "ending", "exit");
  for (const CameraRun& run : runs) {
    const std::string code =
        Skipped(run) ? "-" : std::to_string(FlashExitCode(run.outcome.failure));
    PrintRow(DeviceNumberText(run.deviceNumber), portPaths.at(run.deviceNumber),
             EndingText(run, views), code);
  }
  for (const fleet::SilentDevice& device : silent) {
    PrintRow("?", device.portPath, std::string(kNoAnswer) + " (USB " + UsbIdText(device) + ")",
             std::to_string(kExitProtocol));
  }
  std::fflush(stdout);
}

// The failures once more, on stderr.
void PrintFailures(const std::vector<CameraRun>& runs,
                   const std::vector<fleet::SilentDevice>& silent, const CameraRunViews& views,
                   const PortPathMap& portPaths) {
  for (const CameraRun& run : runs) {
    if (run.outcome.succeeded() || Skipped(run)) continue;
    PrintFailureWords(views.WordsOf(run),
                      CameraName(run.deviceNumber, portPaths.at(run.deviceNumber)) + ": ");
  }
  for (const fleet::SilentDevice& device : silent)
    PrintSilentDevice(device, "corvane-cli flash --all");
}

// A device that did not answer was not flashed: it ends as a camera that
// did not answer does, and may be of the image's family.
int WorstExitCode(const std::vector<CameraRun>& runs, bool anySilent) {
  ExitCode worst = anySilent ? kExitProtocol : kExitOk;
  bool anyFlashed = false;
  for (const CameraRun& run : runs) {
    if (Skipped(run)) continue;
    anyFlashed = true;
    const ExitCode code = FlashExitCode(run.outcome.failure);
    if (Severity(code) > Severity(worst)) worst = code;
  }
  if (!anyFlashed && !anySilent) {
    PrintError("no attached camera is of the image's family; nothing was written");
    return kExitDataError;
  }
  return worst;
}

// Loading and checking the image, before any camera.
RunContext ImageRun(const std::string& path) {
  return RunContext{RunKind::Flash, path, "the cameras"};
}

// The exit code of the cameras' runs; says on stderr which failed, or what a stop left.
int Conclude(const std::vector<CameraRun>& runs, const std::vector<fleet::SilentDevice>& silent,
             const CameraRunViews& views, const PortPathMap& portPaths) {
  PrintFailures(runs, silent, views, portPaths);
  if (const int signal = FlashInterruption::StopSignal()) {
    PrintError(std::string("stopped by ") + SignalName(signal) +
               "; the cameras not verified hold an unverified image: flash them again");
    return InterruptedExitCode(signal);
  }
  return WorstExitCode(runs, !silent.empty());
}

// What --all is to flash, and to name besides: the devices that did not answer.
struct FlashAllSetting {
  const std::string& path;
  const std::vector<std::uint32_t>& cameras;
  const std::vector<fleet::SilentDevice>& silent;
  Rewrite rewrite;
  KeptRuns* kept;
  fleet::ImageFacts imageFacts;  // for the log and the history
  const StationEventFeed& feed;  // the page's, when one is served
};

void LogSilentDevices(const FlashAllSetting& setting) {
  for (const fleet::SilentDevice& device : setting.silent) {
    LogSilentDevice(setting.kept, "flash", device, setting.imageFacts);
  }
}

// The page's view of the runs, when one is served.
std::optional<CamerasPage> PageFor(UsbSession& session, const FlashAllSetting& setting) {
  if (!setting.feed) return std::nullopt;
  return std::optional<CamerasPage>(std::in_place, setting.feed, session.Failures(), setting.path);
}

// The cameras flashed around `views`, each run's line logged as soon as it
// ends, in the words its view has for the ending; the runs told to the
// page too, when there is one.
CamerasOutcome FlashLogged(FlashView& imageView, CameraRunViews& views,
                           const FlashAllSetting& setting, std::optional<CamerasPage>& page) {
  LoggedRuns logged(setting.kept, "flash", setting.imageFacts,
                    [&views](const fleet::RunRecord& record) {
                      return views.WordsOf({record.deviceNumber, record.outcome}).line;
                    });
  fleet::RunFanOut listeners;
  listeners.Add(logged);
  if (page) listeners.Add(page->Listener());
  fleet::RecordedCameras recorded(views, listeners, setting.cameras, setting.imageFacts,
                                  setting.kept != nullptr || page);
  return FlashCameras(imageView, setting.path, setting.cameras, recorded, setting.rewrite);
}

// The last line of --json, and the page's last event.
nlohmann::json Summary(const std::vector<CameraRun>& runs, int code, const PortPathMap& portPaths,
                       const std::vector<fleet::SilentDevice>& silent) {
  nlohmann::json summary = SummaryEvent(runs, code, portPaths);
  summary["silentDevices"] = nlohmann::json::array();
  for (const fleet::SilentDevice& device : silent) {
    summary["silentDevices"].push_back(SilentDeviceJson(device));
  }
  return summary;
}

int FlashAllText(UsbSession& session, const FlashAllSetting& setting) {
  const std::string& path = setting.path;
  const std::vector<std::uint32_t>& cameras = setting.cameras;
  const bool terminal = isatty(STDOUT_FILENO) == 1;
  ProgressDisplay progress(stdout, terminal);
  // Only loads and checks the image: no transfer progress to show.
  TerminalView imageView(session, FlashRequest{path, 0}, 0, progress, false);
  const PortPathMap portPaths = PortPaths(cameras);
  CameraLines lines(stdout, terminal, LineNames(cameras, portPaths));
  CameraLineViews views(lines, cameras, session.Failures(), path);
  std::optional<CamerasPage> page = PageFor(session, setting);
  const CamerasOutcome outcome = FlashLogged(imageView, views, setting, page);
  if (!outcome.image.succeeded()) {
    const Verdict verdict = Conclude(outcome.image, imageView.Facts(), ImageRun(path));
    if (page)
      page->End({}, ResultEvent(outcome.image, verdict.code, verdict.message, verdict.hint));
    return verdict.code;
  }
  LogSilentDevices(setting);
  PrintTable(outcome.cameras, setting.silent, views, portPaths);
  const int code = Conclude(outcome.cameras, setting.silent, views, portPaths);
  if (page) page->End(setting.silent, Summary(outcome.cameras, code, portPaths, setting.silent));
  return code;
}

// An image that fails its checks ends with flash's own result line; else
// the summary is the last line.
int FlashAllJson(UsbSession& session, const FlashAllSetting& setting) {
  const std::string& path = setting.path;
  const std::vector<std::uint32_t>& cameras = setting.cameras;
  JsonLinesView imageView(session, FlashRequest{path, 0}, 0);
  CameraJsonViews views(cameras, session.Failures(), path);
  std::optional<CamerasPage> page = PageFor(session, setting);
  const CamerasOutcome outcome = FlashLogged(imageView, views, setting, page);
  if (!outcome.image.succeeded()) {
    const Verdict verdict = Conclude(outcome.image, imageView.Facts(), ImageRun(path));
    const nlohmann::json result =
        ResultEvent(outcome.image, verdict.code, verdict.message, verdict.hint);
    if (page) page->End({}, result);
    PrintJsonLine(result);
    return verdict.code;
  }
  LogSilentDevices(setting);
  const int code = Conclude(outcome.cameras, setting.silent, views, views.PortPathsOf());
  const nlohmann::json summary =
      Summary(outcome.cameras, code, views.PortPathsOf(), setting.silent);
  if (page) page->End(setting.silent, summary);
  for (const fleet::SilentDevice& device : setting.silent) PrintJsonLine(SilentDeviceEvent(device));
  PrintJsonLine(summary);
  return code;
}

}  // namespace

int RunFlashAll(UsbSession& session, const std::string& path, Rewrite rewrite, bool json,
                const std::vector<std::string>& ports, KeptRuns* kept,
                const StationEventFeed& feed) {
  const std::vector<std::uint32_t> cameras = CamerasToFlash(session, ports);
  const std::vector<fleet::SilentDevice> silent =
      SilentDevicesOnPorts(session.SilentDevices(), ports);
  const FlashAllSetting setting{
      path, cameras, silent, rewrite, kept, kept ? fleet::FileFacts(path) : fleet::ImageFacts{},
      feed};
  return json ? FlashAllJson(session, setting) : FlashAllText(session, setting);
}

}  // namespace corvane::cli
