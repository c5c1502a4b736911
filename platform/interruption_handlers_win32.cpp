// SPDX-License-Identifier: Apache-2.0
#include "platform/interruption_handlers.h"

#include <atomic>
#include <csignal>

namespace corvane {
namespace {

using Previous = void (*)(int);

std::atomic<InterruptionHandler> installed{nullptr};
Previous previousInt = SIG_DFL;
Previous previousTerm = SIG_DFL;

// The C runtime on Windows resets a handler to the default before calling
// it (Ctrl-C runs it on a thread of its own); a second Ctrl-C must still
// reach ours.
extern "C" void Reinstalling(int signal) {
  std::signal(signal, Reinstalling);
  if (const InterruptionHandler handler = installed.load()) handler(signal);
}

}  // namespace

void InstallInterruptionHandlers(InterruptionHandler handler) {
  installed = handler;
  previousInt = std::signal(SIGINT, Reinstalling);
  previousTerm = std::signal(SIGTERM, Reinstalling);
}

void RestoreInterruptionHandlers() {
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  installed = nullptr;
}

}  // namespace corvane
