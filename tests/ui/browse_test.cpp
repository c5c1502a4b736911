#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "dialog_fixture.h"
#include "modal_watcher.h"
#include "sim/virtual_camera.h"

namespace corvane::testing {
namespace {

using BrowseTest = DialogTest;

struct FileDialogSettings {
  QString defaultSuffix;
  QStringList nameFilters;
  QString selectedNameFilter;
  QString fileName;
  QFileDialog::FileMode fileMode;
  QFileDialog::AcceptMode acceptMode;
  bool nonNative;
  QWidget* parent;
};

// Answers the file dialog: picks `choice` (an empty one cancels) and notes
// how the dialog was set up.
ModalWatcher::Handler Answer(const QString& choice, FileDialogSettings* seen) {
  return [choice, seen](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (dialog == nullptr) return true;
    auto* nameField = dialog->findChild<QLineEdit*>("fileNameEdit");
    *seen = {dialog->defaultSuffix(),
             dialog->nameFilters(),
             dialog->selectedNameFilter(),
             nameField != nullptr ? nameField->text() : QString(),
             dialog->fileMode(),
             dialog->acceptMode(),
             dialog->testOption(QFileDialog::DontUseNativeDialog),
             dialog->parentWidget()};
    if (choice.isEmpty()) {
      dialog->reject();
    } else {
      dialog->selectFile(choice);
      static_cast<QDialog*>(dialog)->accept();  // the user confirms
    }
    return true;
  };
}

TEST_F(BrowseTest, OpensTheFileDialogAsDescribedAndTakesTheChosenPath) {
  QTemporaryDir dir;
  const QString image = dir.filePath("camera.bin");
  QFile(image).open(QIODevice::WriteOnly);
  UpdaterDialog dialog;
  dialog.show();
  FileDialogSettings seen{};
  {
    ModalWatcher watcher(Answer(image, &seen));
    dialog.OnBrowse();
  }
  EXPECT_EQ(seen.defaultSuffix, "bin");
  EXPECT_EQ(seen.nameFilters, QStringList({"Binary Flash File (*.bin)", "All Files (*.*)"}));
  EXPECT_EQ(seen.selectedNameFilter, "Binary Flash File (*.bin)");
  EXPECT_EQ(seen.fileName, "Flash");
  EXPECT_EQ(seen.fileMode, QFileDialog::ExistingFile);
  EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptOpen);
  EXPECT_TRUE(seen.nonNative);
  EXPECT_EQ(seen.parent, &dialog);
  EXPECT_EQ(dialog.m_filePath, image);
  EXPECT_EQ(PathField(dialog)->text(), image);

  // The next Browse opens with "Flash" again; cancelling it empties the path.
  {
    ModalWatcher watcher(Answer(QString(), &seen));
    dialog.OnBrowse();
  }
  EXPECT_EQ(seen.fileName, "Flash");
  EXPECT_EQ(dialog.m_filePath, "");
  EXPECT_EQ(PathField(dialog)->text(), "");
}

TEST_F(BrowseTest, ANameWithoutExtensionGetsBinAndMustExist) {
  QTemporaryDir dir;
  QFile(dir.filePath("firmware.bin")).open(QIODevice::WriteOnly);
  UpdaterDialog dialog;
  dialog.show();
  FileDialogSettings seen{};
  {
    ModalWatcher watcher(Answer(dir.filePath("firmware"), &seen));
    dialog.OnBrowse();
  }
  EXPECT_EQ(dialog.m_filePath, dir.filePath("firmware.bin"));

  // A file that does not exist cannot be confirmed; the user then cancels.
  bool refused = false;
  {
    ModalWatcher watcher([&](QWidget& modal) {
      auto* fileDialog = qobject_cast<QFileDialog*>(&modal);
      if (fileDialog == nullptr) return true;  // Qt's own "file not found" box
      if (!refused) {
        fileDialog->selectFile(dir.filePath("missing.bin"));
        static_cast<QDialog*>(fileDialog)->accept();
        refused = fileDialog->isVisible();
        return false;
      }
      fileDialog->reject();
      return true;
    });
    dialog.OnBrowse();
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(dialog.m_filePath, "");
}

TEST_F(BrowseTest, BrowseReadsTheControlsFirstAndKeepsTheStatus) {
  UpdaterDialog dialog;
  dialog.show();
  StatusLine(dialog)->setText("typed by nobody");
  FileDialogSettings seen{};
  {
    ModalWatcher watcher(Answer(QString(), &seen));
    dialog.OnBrowse();
  }
  EXPECT_EQ(dialog.m_status, "typed by nobody");
  EXPECT_EQ(StatusLine(dialog)->text(), "typed by nobody");
}

TEST_F(BrowseTest, NotificationsAreHandledWhileTheFileDialogIsOpen) {
  UpdaterDialog dialog;
  dialog.show();
  QElapsedTimer open;
  open.start();
  bool plugged = false;
  {
    ModalWatcher watcher([&](QWidget& modal) {
      auto* fileDialog = qobject_cast<QFileDialog*>(&modal);
      if (fileDialog == nullptr) return true;
      if (!plugged) {
        bus_.Plug(std::make_shared<sim::VirtualCamera>(sim::SettingsForFamily(1, 88)));
        plugged = true;
      }
      if (Entries(dialog).isEmpty() && open.elapsed() < 10'000) return false;
      fileDialog->reject();
      return true;
    });
    dialog.OnBrowse();
  }
  EXPECT_EQ(Entries(dialog), QStringList({"88"})) << "listed behind the file dialog";
}

}  // namespace
}  // namespace corvane::testing
