// SPDX-License-Identifier: Apache-2.0
#pragma once
// The application object. It is a plain object, created at load before the
// camera link's objects; InitInstance runs the main window modally (the Qt
// window, or on Windows the native dialog: updater_app.cpp or
// win32/updater_app.cpp) and returns false once the window has ended, after
// which the process ends.

namespace corvane {

class UpdaterApp {
 public:
  UpdaterApp() = default;
  virtual ~UpdaterApp() = default;
  UpdaterApp(const UpdaterApp&) = delete;
  UpdaterApp& operator=(const UpdaterApp&) = delete;

  // The Qt window uses the running Qt application when there is one.
  virtual bool InitInstance();
};

// The one instance, the first of the process-wide objects.
extern UpdaterApp theApp;

}  // namespace corvane
