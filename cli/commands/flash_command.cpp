// SPDX-License-Identifier: Apache-2.0
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "cli/commands/camera_choice.h"
#include "cli/commands/commands.h"
#include "cli/commands/image_file.h"
#include "cli/records/kept_runs.h"
#include "cli/records/run_log.h"
#include "cli/views/flash_json.h"
#include "cli/views/json_lines_view.h"
#include "cli/views/stopped_result_line.h"
#include "cli/views/terminal_view.h"
#include "cli/words/run_verdict.h"
#include "flash/flash_update.h"
#include "flash/verify_camera.h"
#include "fleet/device_binding.h"
#include "link/camera_port.h"

namespace corvane::cli {
namespace {

// Flashes or verifies one chosen camera. Both commands hand their sequence function to the same
// runner, which picks the camera, sets up the log and a JSON or text view, and runs the sequence
// through the view as the log wraps it. The outcome then becomes a verdict, whose code and message
// end the logged run and whose code is the exit code.
std::uint64_t ImageSize(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // On an error file_size returns the largest value of its type, so 0 is given in its place.
  return error ? 0 : size;
}

// Runs `sequence` over the chosen camera and reports its ending.
int RunOnCamera(UsbSession& session, const std::optional<std::string>& device,
                const FlashRequest& asked, FlashDisplay display,
                const std::vector<std::string>& ports, KeptRuns* kept, RunKind kind,
                FlashOutcome (*sequence)(FlashView&)) {
  const std::string& path = asked.path;
  if (!path.empty()) RequireReadableFile(path);  // no path: the run words it
  const std::uint32_t camera = ChooseCamera(
      CamerasToFlash(session, ports), session.AccessProblems(), device, session.SilentDevices());
  // `asked` carries no real camera number; the request is built anew with the camera just chosen.
  const FlashRequest request{path, camera, asked.rewrite};
  const std::string portPath = CameraPortPath(camera);
  const RunContext run{kind, path, CameraName(camera, portPath)};
  // From the info request of the log or history on, the run's first transfer.
  const fleet::DeviceBinding binding;
  // The image's facts are gathered only when a log or history is kept; otherwise empty ones do.
  LoggedRun logged(kept, kind == RunKind::Flash ? "flash" : "verify", camera,
                   kept ? fleet::FileFacts(path) : fleet::ImageFacts{});

  if (display.json) {
    // Done before the sequence starts, so that the line is ready while a flash runs; a verify
    // prepares none.
    if (kind == RunKind::Flash) PrepareStoppedResultLine(portPath);
    JsonLinesView view(session, request, ImageSize(path), portPath);
    const FlashOutcome outcome = sequence(logged.View(view));
    const Verdict verdict = Conclude(outcome, view.Facts(), run);
    // The logged run is ended before the result line goes out, so the line is the last step of a
    // JSON run.
    logged.End(outcome, verdict.code, verdict.message);
    view.Print(ResultEvent(outcome, verdict.code, verdict.message, verdict.hint));
    return verdict.code;
  }
  ProgressDisplay progress(stdout, isatty(STDOUT_FILENO) == 1);
  TerminalView view(session, request, ImageSize(path), progress, display.quiet, portPath);
  const FlashOutcome outcome = sequence(logged.View(view));
  const Verdict verdict = Conclude(outcome, view.Facts(), run);
  logged.End(outcome, verdict.code, verdict.message);
  return verdict.code;
}

}  // namespace

int RunFlash(UsbSession& session, const std::optional<std::string>& device, const std::string& path,
             Rewrite rewrite, FlashDisplay display, const std::vector<std::string>& ports,
             KeptRuns* kept) {
  return RunOnCamera(session, device, {path, 0, rewrite}, display, ports, kept, RunKind::Flash,
                     RunFlashUpdate);
}

int RunVerify(UsbSession& session, const std::optional<std::string>& device,
              const std::string& path, FlashDisplay display, KeptRuns* kept) {
  // The empty port list puts no limit on the choice of camera, and the request keeps its default
  // `rewrite`.
  return RunOnCamera(session, device, {path, 0}, display, {}, kept, RunKind::Verify,
                     RunVerifyCamera);
}

}  // namespace corvane::cli
