// SPDX-License-Identifier: Apache-2.0
#pragma once
// Each platform's way to route SIGINT and SIGTERM to one handler for a while.
// On Windows Ctrl-Break, closing the console window, logoff and shutdown
// reach the handler as SIGTERM.
namespace corvane {

using InterruptionHandler = void (*)(int signal);

// Replaces the handlers of SIGINT and SIGTERM and keeps the previous ones;
// one installation at a time.
void InstallInterruptionHandlers(InterruptionHandler handler);
void RestoreInterruptionHandlers();

// Ends the process from a handler at once, as _exit does, after undoing what
// the platform must (on Windows the console's code page).
[[noreturn]] void EndAtOnce(int exitCode);

// Windows builds only: the program's ending is written. Windows ends the
// process as soon as the handler of a closed console (or of logoff or
// shutdown) returns, so that handler waits for this.
void EndingWritten();

}  // namespace corvane
