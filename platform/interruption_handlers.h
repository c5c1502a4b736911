// SPDX-License-Identifier: Apache-2.0
#pragma once
// Each platform's way to route SIGINT and SIGTERM to one handler for a while.
namespace corvane {

using InterruptionHandler = void (*)(int signal);

// Replaces the handlers of SIGINT and SIGTERM and keeps the previous ones;
// one installation at a time.
void InstallInterruptionHandlers(InterruptionHandler handler);
void RestoreInterruptionHandlers();

}  // namespace corvane
