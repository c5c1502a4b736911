// Draws the Corvane window into a PNG while it flashes a virtual camera, for
// the README: corvane_window_shot <image.bin> <out.png>. The run goes on the
// virtual clock, so it takes no time; message boxes are closed as they open.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "link/registry.h"
#include "platform/clock.h"
#include "ui/demo/demo_cameras.h"
#include "ui/resource_ids.h"
#include "ui/updater_dialog.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <image.bin> <out.png>\n", argv[0]);
    return 2;
  }
  const QString image = QString::fromLocal8Bit(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]);
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Corvane"));

  corvane::clock::VirtualClock clock;
  corvane::clock::ScopedClock useClock(clock);
  corvane::kit::SimulatedBus bus;
  corvane::demo::PlugDemoCameras(bus);
  corvane::kit::UseBus(&bus);

  bool saved = false;
  {
    corvane::UpdaterDialog dialog;
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog) || corvane::driverHandle == nullptr ||
        !corvane::kit::WaitForAttachedReports(corvane::driverHandle, 10'000)) {
      std::fprintf(stderr, "the window or its cameras did not come up\n");
      return 1;
    }
    QCoreApplication::sendPostedEvents();
    auto* list = qobject_cast<QComboBox*>(dialog.DialogItem(corvane::IDC_DEVICE_LIST));
    list->setCurrentText(QStringLiteral("6410"));
    qobject_cast<QLineEdit*>(dialog.DialogItem(corvane::IDC_FILE_PATH))->setText(image);

    auto* bar = qobject_cast<QProgressBar*>(dialog.DialogItem(corvane::IDC_PROGRESS));
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
      if (!saved && value >= 50) saved = dialog.grab().save(out);
    });
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    closer.start(10);
    dialog.OnFlash();
  }
  corvane::CloseDriverConnection();
  corvane::kit::UseBus(nullptr);
  if (!saved) std::fprintf(stderr, "no picture was taken\n");
  return saved ? 0 : 1;
}
