// SPDX-License-Identifier: Apache-2.0
#pragma once
// The application object. It is a plain object, created at load before the
// camera link's objects; InitInstance creates the Qt application, runs the
// main window modally and returns false once the window has ended, after
// which the process ends.

namespace corvane {

class UpdaterApp {
 public:
  UpdaterApp() = default;
  virtual ~UpdaterApp() = default;
  UpdaterApp(const UpdaterApp&) = delete;
  UpdaterApp& operator=(const UpdaterApp&) = delete;

  // Uses the running Qt application when there is one.
  virtual bool InitInstance();
};

// The one instance, the first of the process-wide objects.
extern UpdaterApp theApp;

}  // namespace corvane
