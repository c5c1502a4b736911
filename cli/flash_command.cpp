#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "cli/camera_choice.h"
#include "cli/commands.h"
#include "cli/difference_text.h"
#include "cli/flash_exit_code.h"
#include "cli/flash_interruption.h"
#include "cli/program_name.h"
#include "cli/terminal_view.h"
#include "flash/flash_update.h"

namespace corvane::cli {

int RunFlash(UsbSession& session, const std::optional<std::string>& device,
             const std::string& path) {
  session.HandleNotifications();
  const std::uint32_t camera = ChooseCamera(session.Cameras(), session.AccessProblems(), device);

  ProgressDisplay progress(stdout, isatty(STDOUT_FILENO) == 1);
  TerminalView view(session, FlashRequest{path, camera}, progress);
  const FlashOutcome outcome = RunFlashUpdate(view);
  if (const int signal = FlashInterruption::StopSignal()) {
    PrintError(std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + ": " +
               FlashInterruption::StateLeft() +
               "; the camera is released and holds an unverified image: flash it again");
    return InterruptedExitCode(signal);
  }
  if (outcome.firstDifference) PrintError(DifferenceText(*outcome.firstDifference));
  return FlashExitCode(outcome.failure);
}

}  // namespace corvane::cli
