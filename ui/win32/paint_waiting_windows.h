// SPDX-License-Identifier: Apache-2.0
#pragma once
// For a thread that a flash run holds: paints what waits to be painted on
// it and takes nothing else from its queue. Looking at the queue is what
// shows Windows the thread is alive, and what makes Wine pass what was
// painted on to the display.
namespace corvane {

void PaintWaitingWindows();

}  // namespace corvane
