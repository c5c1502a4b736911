// SPDX-License-Identifier: Apache-2.0
#pragma once
// A dialog on the simulated bus: the driver connection that the dialog opens
// runs on a bus without cameras unless a test plugs some in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "link/driver_connection.h"
#include "qt_printers.h"
#include "ui/resource_ids.h"
#include "ui/updater_dialog.h"

namespace corvane::testing {

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { kit::UseBus(&bus_); }
  void TearDown() override {
    if (driverHandle != nullptr) CloseDriverConnection();
    kit::UseBus(nullptr);
  }

  static QComboBox* DeviceList(UpdaterDialog& d) {
    return qobject_cast<QComboBox*>(d.DialogItem(IDC_DEVICE_LIST));
  }
  static QLineEdit* PathField(UpdaterDialog& d) {
    return qobject_cast<QLineEdit*>(d.DialogItem(IDC_FILE_PATH));
  }
  static QLabel* StatusLine(UpdaterDialog& d) {
    return qobject_cast<QLabel*>(d.DialogItem(IDC_STATUS));
  }
  static QPushButton* Button(UpdaterDialog& d, int id) {
    return qobject_cast<QPushButton*>(d.DialogItem(id));
  }
  static QProgressBar* ProgressBar(UpdaterDialog& d) {
    return qobject_cast<QProgressBar*>(d.DialogItem(IDC_PROGRESS));
  }
  static QStringList Entries(UpdaterDialog& d) {
    QStringList texts;
    for (int i = 0; i < DeviceList(d)->count(); ++i) texts << DeviceList(d)->itemText(i);
    return texts;
  }
  // Delivers what was posted to the window so far.
  static void DeliverPosted() { QCoreApplication::sendPostedEvents(); }

  kit::SimulatedBus bus_;
};

}  // namespace corvane::testing
