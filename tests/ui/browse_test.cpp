// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <memory>

#include "dialog_fixture.h"
#include "modal_watcher.h"
#include "sim/virtual_camera.h"

namespace corvane::testing {
namespace {

using BrowseTest = DialogTest;

// The values are copied out while the file dialog is open, so a test can compare them after
// OnBrowse has returned.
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
  // `choice` is held by value, but `seen` is only a pointer, so the caller's struct must outlive
  // the watcher that holds this handler.
  return [choice, seen](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (dialog == nullptr) return true;
    // Looks up the name field of Qt's own dialog by its object name. If there is no such child,
    // the file name is noted as an empty string.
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
      // QFileDialog declares accept() protected, while it is public in QDialog. The call is
      // virtual, so the file dialog's own checks still run.
      static_cast<QDialog*>(dialog)->accept();  // the user confirms
    }
    return true;
  };
}

TEST_F(BrowseTest, OpensTheFileDialogAsDescribedAndTakesTheChosenPath) {
  QTemporaryDir dir;
  const QString image = dir.filePath("camera.bin");
  // The dialog takes existing files only, so an empty one is created. The temporary QFile closes
  // it at the end of the statement.
  QFile(image).open(QIODevice::WriteOnly);
  UpdaterDialog dialog;
  dialog.show();
  FileDialogSettings seen{};
  {
    // The watcher has to exist before OnBrowse, which does not return until the modal file dialog
    // has ended.
    ModalWatcher watcher(Answer(image, &seen));
    dialog.OnBrowse();
  }
  EXPECT_EQ(seen.defaultSuffix, "bin");
  EXPECT_EQ(seen.nameFilters, QStringList({"Binary Flash File (*.bin)", "All Files (*.*)"}));
  EXPECT_EQ(seen.selectedNameFilter, "Binary Flash File (*.bin)");
  EXPECT_EQ(seen.fileName, "Flash");
  EXPECT_EQ(seen.fileMode, QFileDialog::ExistingFile);
  EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptOpen);
  EXPECT_FALSE(seen.nonNative) << "a desktop's own chooser is taken where one is offered";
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

// The folder holds firmware.bin but no plain "firmware", so the first choice can succeed only if
// the suffix is added. The second half checks that a missing file keeps the dialog open.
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
      // The first pass confirms a missing file and returns false to be called again; the second
      // pass finds `refused` set and cancels. Had accept() closed the dialog, `refused` would stay
      // false and the check below would fail.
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
  // The first Browse had left firmware.bin here, so an empty path shows that the cancel cleared
  // it.
  EXPECT_EQ(dialog.m_filePath, "");
}

// The names Qt's own dialog lists in its current folder.
QStringList Listed(QFileDialog& dialog) {
  // Reads column 0 of each row under the view's root, which is the folder on display. The result
  // is sorted, so it does not depend on the order of the view; without a tree view it is empty.
  QStringList names;
  auto* view = dialog.findChild<QTreeView*>("treeView");
  if (view == nullptr) return names;
  const QModelIndex folder = view->rootIndex();
  for (int row = 0; row < view->model()->rowCount(folder); ++row)
    names << view->model()->index(row, 0, folder).data().toString();
  names.sort();
  return names;
}

// Drives the file dialog one event-loop turn at a time: each step returns
// true when done; after the last, the dialog is confirmed with `choice`.
// Gives up (cancels) after ten seconds.
ModalWatcher::Handler Steps(std::vector<std::function<bool(QFileDialog&)>> steps,
                            const QString& choice) {
  // The position and the timer are shared pointers because the handler runs many times and may be
  // copied; all copies then advance the same progress. The timer starts here, so the ten seconds
  // cover all the steps together, not each one.
  auto next = std::make_shared<std::size_t>(0);
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  return [=](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (dialog == nullptr) return true;
    while (*next < steps.size() && steps[*next](*dialog)) ++*next;
    // A step that returns true lets the next run in the same turn, and one that returns false is
    // tried again on the next. If step 0 is done and step 1 is not, `*next` is 1 and the following
    // call resumes there.
    if (*next < steps.size() && timer->elapsed() < 10'000) return false;
    EXPECT_EQ(*next, steps.size()) << "a step never finished";
    // On a timeout the dialog is cancelled, so that OnBrowse returns and the test fails instead of
    // hanging.
    if (*next < steps.size()) {
      dialog->reject();
    } else {
      dialog->selectFile(choice);
      static_cast<QDialog*>(dialog)->accept();
    }
    return true;
  };
}

TEST_F(BrowseTest, AllFilesListsNamesWithoutADotAndTakesThemAsTheyAre) {
  QTemporaryDir dir;
  for (const char* name : {"firmware", "image.bin", "notes.txt"})
    QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
  UpdaterDialog dialog;
  dialog.show();
  QStringList underBin, underAll;
  QString allFilesText;
  {
    ModalWatcher watcher(Steps({[&](QFileDialog& files) {
                                  files.setDirectory(dir.path());
                                  return true;
                                },
                                [&](QFileDialog& files) {
                                  // Qt reads folders in the background, so the list may still be
                                  // empty at first. Each retry overwrites `underBin`, and the
                                  // complete list is what remains for the check.
                                  underBin = Listed(files);
                                  return underBin.contains(
                                      "image.bin");  // the folder has been read
                                },
                                [&](QFileDialog& files) {
                                  // The user picks the second filter.
                                  auto* filters = files.findChild<QComboBox*>("fileTypeCombo");
                                  // A real key press is needed: QComboBox emits activated() only
                                  // for user interaction, not when the index is set in code. One
                                  // step down goes from the *.bin filter to the *.* filter.
                                  QTest::keyClick(filters, Qt::Key_Down);
                                  allFilesText = files.selectedNameFilter();
                                  return true;
                                },
                                [&](QFileDialog& files) {
                                  underAll = Listed(files);
                                  // The wider filter also takes effect over later turns, so this
                                  // step repeats until all three files are listed.
                                  return underAll.size() == 3;
                                }},
                               dir.filePath("firmware")));
    dialog.OnBrowse();
  }
  EXPECT_EQ(underBin, QStringList({"image.bin"}));
  EXPECT_EQ(allFilesText, "All Files (*.*)");
  EXPECT_EQ(underAll, QStringList({"firmware", "image.bin", "notes.txt"}));
  EXPECT_EQ(dialog.m_filePath, dir.filePath("firmware")) << "no suffix for a file that exists";
}

// Sizes and dates are shown whole: each column is as wide as its contents.
// Section sizes against what the first listed file's cells need; true when
// every column fits.
bool ColumnsFit(QFileDialog& files, std::vector<std::pair<int, int>>* columns) {
  // Meant to be polled by Steps: it returns false until exactly one file is listed. Each measuring
  // call replaces `columns`, so the test is left with the last measurement.
  auto* view = files.findChild<QTreeView*>("treeView");
  if (view == nullptr || Listed(files).size() != 1) return false;
  columns->clear();
  for (int c = 0; c < view->header()->count(); ++c) {
    if (view->header()->isSectionHidden(c)) continue;
    const QModelIndex cell = view->model()->index(0, c, view->rootIndex());
    const int text = view->fontMetrics().horizontalAdvance(cell.data().toString());
    // Only the first column shows an icon. A name 80 wide with an icon of 16 needs 96, or the
    // header's size hint if that is larger; a section of 100 would then fit.
    const int icon = c == 0 ? view->iconSize().width() : 0;
    columns->emplace_back(view->header()->sectionSize(c),
                          std::max(text + icon, view->header()->sectionSizeHint(c)));
  }
  // The header sizes its sections on a later turn.
  return std::all_of(columns->begin(), columns->end(),
                     [](auto column) { return column.first >= column.second; });
}

// Sizes, dates and names are shown whole, also after moving to a folder
// whose contents are wider than the first one's.
TEST_F(BrowseTest, TheFileListsColumnsFitTheirContents) {
  QTemporaryDir small, wide;
  QFile(small.filePath("a.bin")).open(QIODevice::WriteOnly);
  // The name is 124 characters long, which forces the name column to grow well beyond what "a.bin"
  // needed.
  QFile big(wide.filePath(QString(120, QChar('w')) + ".bin"));
  big.open(QIODevice::WriteOnly);
  big.resize(66'000'000);  // sparse: a size column of several digits
  big.close();
  UpdaterDialog dialog;
  dialog.show();
  std::vector<std::pair<int, int>> columns;  // section size, contents width
  {
    ModalWatcher watcher(Steps({[&](QFileDialog& files) {
                                  files.setDirectory(small.path());
                                  return true;
                                },
                                [&](QFileDialog& files) { return ColumnsFit(files, &columns); },
                                [&](QFileDialog& files) {
                                  files.setDirectory(wide.path());
                                  return true;
                                },
                                [&](QFileDialog& files) {
                                  // Both folders hold one file, so the widths alone could still
                                  // pass on the old folder; the name shows that the move has
                                  // happened. ColumnsFit comes first because it guarantees one
                                  // entry, without which constFirst() would read an empty list.
                                  return ColumnsFit(files, &columns) &&
                                         Listed(files).constFirst() != "a.bin";
                                }},
                               big.fileName()));
    dialog.OnBrowse();
  }
  // Without this, an empty `columns` would pass the loop below unchecked.
  ASSERT_GE(columns.size(), 3u);
  for (std::size_t c = 0; c < columns.size(); ++c)
    EXPECT_GE(columns[c].first, columns[c].second) << "column " << c;
}

// The text is put into the label only, not into m_status. Finding it in both after a cancelled
// Browse shows that the controls were read into the members and that nothing replaced the status.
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
      // The handler is called repeatedly, so the flag keeps it from plugging a new camera on each
      // turn. The file dialog stays open until the entry appears or ten seconds pass; after a
      // timeout the final check fails.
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
