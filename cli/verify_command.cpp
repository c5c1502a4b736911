// SPDX-License-Identifier: Apache-2.0
#include <unistd.h>

#include <filesystem>

#include "cli/camera_choice.h"
#include "cli/commands.h"
#include "cli/difference_text.h"
#include "cli/flash_exit_code.h"
#include "cli/image_file.h"
#include "cli/program_name.h"
#include "cli/terminal_view.h"
#include "flash/flash_messages.h"
#include "flash/verify_camera.h"

namespace corvane::cli {

// Compares a camera's flash with an image file and turns the result into the command's exit code.
// The path is tested and the camera chosen before the view and the log entry are set up. The run
// then reports through the view that `logged` returns, and its one outcome feeds the error text,
// the exit code and the end of the log.
int RunVerify(UsbSession& session, const std::optional<std::string>& device,
              const std::string& path, RunLog* log) {
  RequireRegularFile(path);
  session.HandleNotifications();
  const std::uint32_t camera = ChooseCamera(session.Cameras(), session.AccessProblems(), device);

  ProgressDisplay progress(stdout, isatty(STDOUT_FILENO) == 1);
  std::error_code error;
  // This overload reports an error through `error` instead of throwing, and the view is then given
  // a size of 0.
  const std::uint64_t size = std::filesystem::file_size(path, error);
  TerminalView view(session, FlashRequest{path, camera}, error ? 0 : size, progress, false);
  LoggedRun logged(log, "verify", camera, log ? FileFacts(path) : ImageFacts{});
  const FlashOutcome outcome = RunVerifyCamera(logged.View(view));
  if (outcome.firstDifference) PrintError(DifferenceText(*outcome.firstDifference));
  const int code = FlashExitCode(outcome.failure);
  logged.End(outcome, code, outcome.succeeded() ? std::string(kStatusVerified) : std::string());
  return code;
}

}  // namespace corvane::cli
