// SPDX-License-Identifier: Apache-2.0
// The application on Windows: the native dialog, run by the dialog manager.
#include "ui/updater_app.h"

#include "ui/win32/updater_dialog.h"

namespace corvane {

bool UpdaterApp::InitInstance() {
  {
    UpdaterDialog dialog;
    dialog.DoModal();
  }
  return false;
}

}  // namespace corvane
