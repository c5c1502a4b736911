// SPDX-License-Identifier: Apache-2.0
#include "ui/updater_app.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "link/driver_connection.h"
#include "modal_watcher.h"
#include "ui/resource_ids.h"
#include "ui/updater_dialog.h"

namespace corvane::testing {
namespace {

// Runs the whole application object over a simulated bus, with a ModalWatcher acting as the user
// because InitInstance blocks until the dialog ends. The watcher first presses Flash, notes the
// caption of the message box that opens, and then ends the dialog with Escape.
TEST(UpdaterApp, RunsTheDialogModallyAndReturnsFalseOnceItEnds) {
  kit::SimulatedBus bus;
  kit::UseBus(&bus);
  UpdaterApp app;
  QString caption;
  bool dialogWasModal = false;
  ModalWatcher watcher([&](QWidget& modal) {
    if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
      caption = box->windowTitle();
      return true;
    }
    auto* dialog = qobject_cast<UpdaterDialog*>(&modal);
    if (dialog == nullptr) return false;
    dialogWasModal = true;
    // An empty caption means Flash has not been pressed yet. Returning false keeps the dialog in
    // the watcher's hands, so a later turn finds the caption filled and goes on to Escape.
    if (caption.isEmpty()) {
      qobject_cast<QPushButton*>(dialog->DialogItem(IDC_FLASH))->click();
      return false;
    }
    QTest::keyClick(dialog->DialogItem(IDC_DEVICE_LIST), Qt::Key_Escape);
    return true;
  });

  EXPECT_FALSE(app.InitInstance());
  EXPECT_TRUE(dialogWasModal);
  EXPECT_EQ(caption, "corvane_ui_tests") << "the executable's name";
  EXPECT_EQ(QCoreApplication::applicationName(), "corvane_ui_tests");
  EXPECT_EQ(QCoreApplication::applicationVersion(), CORVANE_PROJECT_VERSION);
  EXPECT_EQ(QCoreApplication::organizationName(), "Velmo AG");
  EXPECT_NE(driverHandle, nullptr) << "Escape leaves the connection open";
  // The connection outlives the dialog, so the test closes it itself, while the bus is still in
  // place.
  CloseDriverConnection();
  kit::UseBus(nullptr);
}

}  // namespace
}  // namespace corvane::testing
