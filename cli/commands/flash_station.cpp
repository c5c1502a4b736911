// SPDX-License-Identifier: Apache-2.0
// flash --station: the image loaded and checked once, then the station of
// fleet/ served until a signal ends it, its events shown as lines or JSON
// Lines, logged and kept in the history.
#include <unistd.h>

#include <csignal>
#include <optional>

#include "cli/commands/commands.h"
#include "cli/commands/flash_interruption.h"
#include "cli/options/port_path.h"
#include "cli/options/program_name.h"
#include "cli/records/logged_runs.h"
#include "cli/views/flash_json.h"
#include "cli/views/json_lines_view.h"
#include "cli/views/json_output.h"
#include "cli/views/page_camera_names.h"
#include "cli/views/station_json_lines.h"
#include "cli/views/station_lines.h"
#include "cli/views/station_output_pair.h"
#include "cli/views/station_view.h"
#include "cli/views/terminal_view.h"
#include "cli/words/run_verdict.h"
#include "flash/flash_cameras.h"
#include "fleet/run_fan_out.h"
#include "fleet/station.h"

namespace corvane::cli {
namespace {

// What the station is asked for, beside the image.
struct StationRequest {
  const std::string& path;  // the image's, as given
  const std::vector<std::string>& ports;
  Rewrite rewrite;
  KeptRuns* kept;
  const StationEventFeed& feed;  // the page's, when one is served
};

constexpr const char* kStoppedIdle =
    "corvane-cli: the station stopped; no camera was being written\n";

// The exit code of a station that `signal` ended, said on stderr.
int Stopped(int signal) {
  PrintError(std::string("the station stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
             "; the cameras it stopped hold an unverified image: flash them again");
  return InterruptedExitCode(signal);
}

// Serves the cameras on `ports` until a signal ends the station; the log and
// history hear each event before the output does.
int Serve(UsbSession& session, const CheckedImage& image, StationOutput& output,
          const StationRequest& request) {
  const fleet::ImageFacts facts =
      request.kept ? fleet::FileFacts(request.path) : fleet::ImageFacts{};
  LoggedRuns logged(request.kept, "flash", facts);
  StationView view(output, session.Failures(), request.path);
  PageCameraNames names(request.feed);
  fleet::RunFanOut listeners;
  listeners.Add(logged);
  listeners.Add(names);
  listeners.Add(view);
  const std::vector<std::string>& ports = request.ports;
  fleet::StationSetting setting{
      [&ports](const std::string& portPath) { return OnPorts(portPath, ports); }, facts,
      request.kept != nullptr || request.feed, request.rewrite};
  fleet::Station station(session, image, listeners, std::move(setting));
  return Stopped(station.Serve());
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

int RunFlashStation(UsbSession& session, const std::string& path, Rewrite rewrite,
                    FlashDisplay display, const std::vector<std::string>& ports, KeptRuns* kept,
                    const StationEventFeed& feed) {
  CamerasOnPorts({}, ports);  // refuses a malformed port path before anything else
  CheckedImage image;
  if (const auto refused = LoadStationImage(session, path, display, image)) return *refused;

  FlashInterruption::SetAtOnceLine(kStoppedIdle);
  const StationRequest request{path, ports, rewrite, kept, feed};
  if (display.json) {
    // Whole lines made before any signal may need them.
    static const std::string onSigint = JsonText(StationStoppedEvent(SIGINT), -1) + "\n";
    static const std::string onSigterm = JsonText(StationStoppedEvent(SIGTERM), -1) + "\n";
    FlashInterruption::SetAtOnceOutput(onSigint.c_str(), onSigterm.c_str());
    StationJsonLines lines(feed);
    return Serve(session, image, lines, request);
  }
  StationLines lines(stdout, isatty(STDOUT_FILENO) == 1, display.quiet);
  if (!feed) return Serve(session, image, lines, request);
  StationJsonLines page(feed, false);
  StationOutputPair both(lines, page);
  return Serve(session, image, both, request);
}

}  // namespace corvane::cli
