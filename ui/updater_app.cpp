// SPDX-License-Identifier: Apache-2.0
#include "ui/updater_app.h"

#include <QApplication>
#include <cerrno>
#include <optional>

#include "platform/process/program_name.h"
#include "ui/updater_dialog.h"
#include "ui/updater_icon.h"
#include "ui/version_info.h"

namespace corvane {

namespace {

void DescribeApplication() {
  // Message boxes without a caption of their own bear this name.
  QCoreApplication::setApplicationName(QString::fromStdString(
      ProgramNameFromPath(QCoreApplication::applicationFilePath().toStdString())));
  QCoreApplication::setApplicationVersion(QString::fromUtf8(kFileVersion));
  QCoreApplication::setOrganizationName(QString::fromUtf8(kCompanyName));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(kDesktopFileName));
  QApplication::setWindowIcon(LoadUpdaterIcon());
}

}  // namespace

bool UpdaterApp::InitInstance() {
  std::optional<QApplication> application;
  if (QCoreApplication::instance() == nullptr) {
    // The tool takes nothing from its command line; Qt gets just the name.
    static int argc = 1;
    static char* argv[] = {program_invocation_name, nullptr};
    application.emplace(argc, argv);
  }
  DescribeApplication();
  {
    UpdaterDialog dialog;
    dialog.exec();
  }
  return false;
}

}  // namespace corvane
