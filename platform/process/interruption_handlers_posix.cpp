// SPDX-License-Identifier: Apache-2.0
#include "platform/process/interruption_handlers.h"

#include <unistd.h>

#include <csignal>

namespace corvane {
namespace {

// Installing saves each signal's previous action here and restoring puts it back; a second install
// in between would overwrite the originals with our own handler.
struct sigaction previousInt;
struct sigaction previousTerm;

void Install(int signal, InterruptionHandler handler, struct sigaction* previous) {
  struct sigaction action = {};
  action.sa_handler = handler;
  // Interrupted system calls that can be restarted resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // Both signals stay blocked in the handler's thread while it runs, so neither interrupts it
  // there.
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  ::sigaction(signal, &action, previous);
}

}  // namespace

void InstallInterruptionHandlers(InterruptionHandler handler) {
  Install(SIGINT, handler, &previousInt);
  Install(SIGTERM, handler, &previousTerm);
}

void RestoreInterruptionHandlers() {
  ::sigaction(SIGINT, &previousInt, nullptr);
  ::sigaction(SIGTERM, &previousTerm, nullptr);
}

void EndAtOnce(int exitCode) {
  ::_exit(exitCode);
}

}  // namespace corvane
