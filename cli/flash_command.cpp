// SPDX-License-Identifier: Apache-2.0
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "cli/camera_choice.h"
#include "cli/commands.h"
#include "cli/difference_text.h"
#include "cli/flash_exit_code.h"
#include "cli/flash_interruption.h"
#include "cli/flash_json.h"
#include "cli/image_file.h"
#include "cli/json_lines_view.h"
#include "cli/program_name.h"
#include "cli/run_log.h"
#include "cli/terminal_view.h"
#include "flash/flash_update.h"
#include "link/camera_port.h"

namespace corvane::cli {
namespace {

// The run's exit code; says on stderr what a stop left or where the flash differs.
int Conclude(const FlashOutcome& outcome) {
  // StopSignal stays 0 until a transfer has been refused, so a signal that came too late to stop
  // one leaves the run its ordinary outcome and exit code.
  if (const int signal = FlashInterruption::StopSignal()) {
    PrintError("stopped by " + SignalName(signal) + ": " + FlashInterruption::StateLeft() +
               "; the camera is released and holds an unverified image: flash it again");
    // 128 plus the signal's number: 130 for SIGINT (2), 143 for SIGTERM (15).
    return InterruptedExitCode(signal);
  }
  if (outcome.firstDifference) PrintError(DifferenceText(*outcome.firstDifference));
  return FlashExitCode(outcome.failure);
}

// The error_code overload keeps an unreadable size from throwing; such a size counts as 0.
std::uint64_t ImageSize(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

}  // namespace

int RunFlash(UsbSession& session, const std::optional<std::string>& device, const std::string& path,
             FlashDisplay display, const std::vector<std::string>& ports, RunLog* log) {
  // Comes before the choice of camera, so that a path refused here ends the command without one
  // being chosen.
  RequireRegularFile(path);
  const std::uint32_t camera =
      ChooseCamera(CamerasToFlash(session, ports), session.AccessProblems(), device);
  const FlashRequest request{path, camera};
  // The file's facts are gathered only when there is a log to put them in.
  LoggedRun logged(log, "flash", camera, log ? FileFacts(path) : ImageFacts{});

  if (display.json) {
    JsonLinesView view(session, request, ImageSize(path), CameraPortPath(camera));
    const FlashOutcome outcome = RunFlashUpdate(logged.View(view));
    // Must come before End and the result line, since both carry this code.
    const int code = Conclude(outcome);
    logged.End(outcome, code, view.FailureMessage());
    view.Print(ResultEvent(outcome, code, view.FailureMessage()));
    return code;
  }
  ProgressDisplay progress(stdout, isatty(STDOUT_FILENO) == 1);
  TerminalView view(session, request, ImageSize(path), progress, display.quiet);
  const FlashOutcome outcome = RunFlashUpdate(logged.View(view));
  const int code = Conclude(outcome);
  logged.End(outcome, code);
  return code;
}

}  // namespace corvane::cli
