// SPDX-License-Identifier: Apache-2.0
// Screenshots of the Corvane window for the README, as a window manager
// frames it: corvane_window_shot <image.bin> <folder> writes
// window-start.png (just opened), window.png (half-way through a flash) and
// window-success.png (the success box open). Run it on an X display with a
// window manager (scripts/screenshot starts both). The flash goes on the
// virtual clock, so it takes no time.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "link/driver_connection.h"
#include "platform/clock.h"
#include "ui/demo/demo_cameras.h"
#include "ui/resource_ids.h"
#include "ui/updater_dialog.h"

namespace {

// Waits until the window manager has framed the window, then lets it draw
// the frame. False when no frame came.
bool WaitForFrame(QWidget& window) {
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  const bool framed =
      QTest::qWaitFor([&] { return window.windowHandle()->frameMargins().top() > 0; }, 10'000);
  QTest::qWait(300);  // the manager draws its frame after it reports it
  return framed;
}

// The screen around the windows' frames, as the display shows it.
bool SaveScreen(std::initializer_list<QWidget*> windows, const QString& path) {
  QRect area;
  for (QWidget* window : windows) area |= window->frameGeometry();
  area.adjust(-8, -8, 8, 8);
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(),
                                                                    area.width(), area.height());
  const bool saved = shot.save(path);
  std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <image.bin> <folder>\n", argv[0]);
    return 2;
  }
  const QString image = QString::fromLocal8Bit(argv[1]);
  const QDir out(QString::fromLocal8Bit(argv[2]));
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Corvane"));

  corvane::clock::VirtualClock clock;
  corvane::clock::ScopedClock useClock(clock);
  corvane::kit::SimulatedBus bus;
  corvane::demo::PlugDemoCameras(bus);
  corvane::kit::UseBus(&bus);

  int saved = 0;
  {
    corvane::UpdaterDialog dialog;
    dialog.show();
    if (!WaitForFrame(dialog) || corvane::driverHandle == nullptr ||
        !corvane::kit::WaitForAttachedReports(corvane::driverHandle, 10'000)) {
      std::fprintf(stderr, "the window, its frame or its cameras did not come up\n");
      return 1;
    }
    QCoreApplication::sendPostedEvents();
    saved += SaveScreen({&dialog}, out.filePath("window-start.png"));
    auto* list = qobject_cast<QComboBox*>(dialog.DialogItem(corvane::IDC_DEVICE_LIST));
    list->setCurrentText(QStringLiteral("6410"));
    qobject_cast<QLineEdit*>(dialog.DialogItem(corvane::IDC_FILE_PATH))->setText(image);

    auto* bar = qobject_cast<QProgressBar*>(dialog.DialogItem(corvane::IDC_PROGRESS));
    bool halfWay = false;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
      if (halfWay || value < 50) return;
      halfWay = true;
      dialog.repaint();  // the bar has its new value, but is not drawn yet
      saved += SaveScreen({&dialog}, out.filePath("window.png"));
    });
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      closer.stop();
      if (WaitForFrame(*box) && box->windowTitle() == QStringLiteral("Process completed"))
        saved += SaveScreen({&dialog, box.data()}, out.filePath("window-success.png"));
      if (box != nullptr) box->accept();
    });
    closer.start(10);
    dialog.OnFlash();
  }
  corvane::CloseDriverConnection();
  corvane::kit::UseBus(nullptr);
  return saved == 3 ? 0 : 1;
}
