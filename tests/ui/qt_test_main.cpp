// SPDX-License-Identifier: Apache-2.0
// GoogleTest with a Qt application, for tests that drive the real widgets.
// They run on the offscreen platform unless QT_QPA_PLATFORM names another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's file dialog keeps its folder and column widths in the user's
  // settings: each run starts from none and leaves none behind.
  const QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  // Qt's own dialogs, which the tests drive, even where the desktop offers
  // its own file chooser.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
