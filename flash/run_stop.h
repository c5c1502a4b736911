// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether whoever runs the flash has stopped it. A stop refuses the run's
// transfers from then on, so a transfer that fails after it is the stop's
// doing, not the camera's: the step ends the run as Stopped, and no later
// stage starts. The command line installs its check while a flash may be
// stopped (Ctrl-C); without one, nothing stops a run.
namespace corvane {

using StopCheck = bool (*)();

// Replaces the check; nullptr removes it.
void SetStopCheck(StopCheck check);
bool RunStopped();

}  // namespace corvane
