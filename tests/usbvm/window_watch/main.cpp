// SPDX-License-Identifier: Apache-2.0
// The window on the machine's USB, as Corvane runs it, with its device list
// printed as one line ("devices: 5 6") when it opens and every time the list
// changes: the VM tier's hot-plug case follows the window through it. Runs
// until killed; meant for Qt's offscreen platform.
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <cstdio>

#include "kit/kit.h"
#include "kit/libusb/libusb_bus.h"
#include "link/driver_connection.h"
#include "ui/resource_ids.h"
#include "ui/updater_app.h"
#include "ui/updater_dialog.h"

namespace {

void PrintDevices(const QComboBox& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.itemText(i);
  std::printf("devices: %s\n", texts.join(' ').toUtf8().constData());
  std::fflush(stdout);
}

// Once the window runs: watch its device list.
void WatchDeviceList() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<corvane::UpdaterDialog*>(widget);
    if (dialog == nullptr) continue;
    auto* list = qobject_cast<QComboBox*>(dialog->DialogItem(corvane::IDC_DEVICE_LIST));
    if (list == nullptr) continue;
    const auto print = [list] { PrintDevices(*list); };
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, print);
    QObject::connect(list->model(), &QAbstractItemModel::rowsRemoved, list, print);
    print();
    return;
  }
  QTimer::singleShot(10, WatchDeviceList);  // not shown yet
}

}  // namespace

int main(int argc, char** argv) {
  static corvane::kit::LibusbBus bus(corvane::CameraDeviceIds());
  corvane::kit::UseBus(&bus);
  QApplication application(argc, argv);
  QTimer::singleShot(0, WatchDeviceList);
  corvane::theApp.InitInstance();
  return 0;
}
