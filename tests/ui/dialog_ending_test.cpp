// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "dialog_fixture.h"
#include "modal_watcher.h"

namespace corvane::testing {
namespace {

using DialogEndingTest = DialogTest;

// Each case gets a new dialog and its own driver connection, ends the dialog in one way, and
// compares the result code, the connection and the path member.
TEST_F(DialogEndingTest, OnlyTheCloseCommandClosesTheDriverConnection) {
  const struct {
    const char* path;
    std::function<void(UpdaterDialog&)> act;
    int result;
    bool connectionClosed;
  } cases[] = {
      {"Enter on the device list",
       [](UpdaterDialog& d) { QTest::keyClick(DeviceList(d), Qt::Key_Return); }, QDialog::Accepted,
       false},
      {"Enter (keypad) on the path field",
       [](UpdaterDialog& d) { QTest::keyClick(PathField(d), Qt::Key_Enter, Qt::KeypadModifier); },
       QDialog::Accepted, false},
      {"Escape", [](UpdaterDialog& d) { QTest::keyClick(DeviceList(d), Qt::Key_Escape); },
       QDialog::Rejected, false},
      {"the close command", [](UpdaterDialog& d) { d.close(); }, QDialog::Rejected, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    UpdaterDialog dialog;
    // Rejected is 0 and Accepted is 1, so starting from -1 shows that the action itself set the
    // result.
    dialog.setResult(-1);
    dialog.show();
    ASSERT_NE(driverHandle, nullptr);
    // What the user's last Browse put into the field, not yet in the member.
    PathField(dialog)->setText("/chosen/image.bin");

    c.act(dialog);

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), c.result);
    EXPECT_EQ(driverHandle == nullptr, c.connectionClosed);
    EXPECT_EQ(dialog.m_filePath == "/chosen/image.bin", c.result == QDialog::Accepted)
        << "only Enter reads the controls";
    // The driver handle is shared by all dialogs. A connection left open by this case is closed
    // here, so that the next one starts without it.
    if (driverHandle != nullptr) CloseDriverConnection();
  }
}

TEST_F(DialogEndingTest, EnterOnAButtonPressesIt) {
  UpdaterDialog dialog;
  dialog.show();
  // Created before the key press, because the message box it has to answer is modal and blocks
  // keyClick.
  ModalWatcher watcher;
  Button(dialog, IDC_FLASH)->setFocus();
  QTest::keyClick(Button(dialog, IDC_FLASH), Qt::Key_Return);

  EXPECT_TRUE(dialog.isVisible()) << "the dialog goes on";
  ASSERT_EQ(watcher.messages().size(), 1u);
  // No path was entered, so this message shows that the key started the flash command instead of
  // accepting the dialog.
  EXPECT_EQ(watcher.messages()[0].text, "No source file selected!");
}

}  // namespace
}  // namespace corvane::testing
