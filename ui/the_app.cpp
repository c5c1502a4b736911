// SPDX-License-Identifier: Apache-2.0
// The application object comes first among the process-wide objects, before
// the camera link's (1001 to 1003), and goes last.
#include "ui/updater_app.h"

namespace corvane {

__attribute__((init_priority(1000))) UpdaterApp theApp;

}  // namespace corvane
