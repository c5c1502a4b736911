#include "ui/updater_app.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "link/registry.h"
#include "modal_watcher.h"
#include "ui/application_name.h"
#include "ui/resource_ids.h"
#include "ui/updater_dialog.h"

namespace corvane::testing {
namespace {

TEST(ApplicationName, IsTheFileNameWithoutThePartFromTheLastDot) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {{"/opt/apps/a.b.exe", "a.b"},
               {"/usr/bin/Corvane", "Corvane"},
               {"corvane-demo", "corvane-demo"},
               {"/opt/v1.2/tool", "tool"},
               {"/opt/.hidden", ""}};
  for (const auto& c : cases) EXPECT_EQ(ApplicationNameFromPath(c.path), c.name) << c.path;
}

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
  EXPECT_EQ(QCoreApplication::applicationVersion(), "1.12");
  EXPECT_EQ(QCoreApplication::organizationName(), "Velmo AG");
  EXPECT_NE(driverHandle, nullptr) << "Escape leaves the connection open";
  CloseDriverConnection();
  kit::UseBus(nullptr);
}

}  // namespace
}  // namespace corvane::testing
