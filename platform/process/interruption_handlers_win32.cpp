// SPDX-License-Identifier: Apache-2.0
#include "platform/process/interruption_handlers.h"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "platform/process/console_code_page.h"

namespace corvane {
namespace {

using Previous = void (*)(int);

std::atomic<InterruptionHandler> installed{nullptr};
Previous previousInt = SIG_DFL;
Previous previousTerm = SIG_DFL;
// Set once the ending is written; never reset, the program ends after it.
HANDLE endingWritten = CreateEventW(nullptr, TRUE, FALSE, nullptr);

// The C runtime on Windows resets a handler to the default before calling
// it (Ctrl-C runs it on a thread of its own); a second Ctrl-C must still
// reach ours.
extern "C" void Reinstalling(int signal) {
  std::signal(signal, Reinstalling);
  if (const InterruptionHandler handler = installed.load()) handler(signal);
}

// Runs on a thread the system starts for the event. Ctrl-C is left to the
// C runtime, which raises SIGINT for it; the other events would end the
// process without a word, so they count as SIGTERM.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  const InterruptionHandler handler = installed.load();
  if (event == CTRL_C_EVENT || handler == nullptr) return FALSE;
  handler(SIGTERM);  // before the download it ends the process itself
  if (event == CTRL_BREAK_EVENT) return TRUE;
  // The console is closing, or the user logs off: the process ends when this
  // returns (or a few seconds after the event), so the run, which stops at
  // its next transfer, must first have said what it left the camera with.
  WaitForSingleObject(endingWritten, INFINITE);
  RestoreConsoleOutput();
  return TRUE;
}

}  // namespace

void InstallInterruptionHandlers(InterruptionHandler handler) {
  installed = handler;
  previousInt = std::signal(SIGINT, Reinstalling);
  previousTerm = std::signal(SIGTERM, Reinstalling);
  // After the C runtime's own console handler, so that ours is asked first.
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void RestoreInterruptionHandlers() {
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  installed = nullptr;
}

void EndAtOnce(int exitCode) {
  RestoreConsoleOutput();
  std::_Exit(exitCode);
}

void EndingWritten() {
  SetEvent(endingWritten);
}

}  // namespace corvane
