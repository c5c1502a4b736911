// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "modal_watcher.h"
#include "qt_printers.h"
#include "tests/flash/camera_rig.h"
#include "tests/flash/temp_dir.h"
#include "ui/captioned_message_box.h"
#include "ui/resource_ids.h"
#include "ui/updater_dialog.h"
#include "wire/device_number_text.h"

namespace corvane::testing {
namespace {

// Notes every text the status line paints, and every bar position.
class PaintLog : public QObject {
 public:
  // The filter sees the label's events before the label does. The bar is followed through
  // valueChanged, which Qt emits only when the value differs from the last, so setting the same
  // position twice is noted once.
  PaintLog(QLabel& status, QProgressBar& bar) : status_(status) {
    status.installEventFilter(this);
    QObject::connect(&bar, &QProgressBar::valueChanged,
                     [this](int value) { bar_.push_back(value); });
  }
  bool eventFilter(QObject*, QEvent* event) override {
    // The paint event comes before the label draws, so the text read here is the one about to be
    // shown. Repaints of an unchanged text are folded into one entry: painting "A", "A", "B" notes
    // "A", "B". A text replaced before it was ever painted is not noted, which is how a stage that
    // is not painted at once would show up.
    if (event->type() == QEvent::Paint &&
        (painted_.isEmpty() || painted_.back() != status_.text())) {
      painted_ << status_.text();
    }
    // False passes the event on to the label; returning true would swallow the paint and leave the
    // label undrawn.
    return false;
  }
  const QStringList& painted() const { return painted_; }
  const std::vector<int>& bar() const { return bar_; }

 private:
  QLabel& status_;
  QStringList painted_;
  std::vector<int> bar_;
};

class DialogFlashTest : public ::testing::Test {
 protected:
  // Each test starts with one camera, number 42, listed and selected, and with the path of an
  // image of the same family, 2, filled in. A fatal assertion here keeps the test body from
  // running.
  void SetUp() override {
    camera_ = rig_.Plug(sim::SettingsForFamily(2, 42), &device_);
    dialog_.show();
    // Painting at once needs a window the platform has exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    rig_.WaitForCameras();
    // Delivers what is already queued for this thread without entering an event loop, so that
    // arrivals posted to the dialog are in the list before it is read.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(List()->currentText(), "42");
    image_ = SealedImage(2);
    Path()->setText(QString::fromStdString(dir_.Write("image.bin", image_)));
  }

  QComboBox* List() { return qobject_cast<QComboBox*>(dialog_.DialogItem(IDC_DEVICE_LIST)); }
  QLineEdit* Path() { return qobject_cast<QLineEdit*>(dialog_.DialogItem(IDC_FILE_PATH)); }
  QLabel* Status() { return qobject_cast<QLabel*>(dialog_.DialogItem(IDC_STATUS)); }
  QProgressBar* Bar() { return qobject_cast<QProgressBar*>(dialog_.DialogItem(IDC_PROGRESS)); }
  void PressFlash() { qobject_cast<QPushButton*>(dialog_.DialogItem(IDC_FLASH))->click(); }
  QStringList Entries() {
    QStringList texts;
    for (int i = 0; i < List()->count(); ++i) texts << List()->itemText(i);
    return texts;
  }

  CameraRig rig_;
  TempDir dir_;
  kit::BusDeviceId device_ = 0;
  std::shared_ptr<sim::VirtualCamera> camera_;
  std::vector<std::uint8_t> image_;
  UpdaterDialog dialog_;
};

// Until the condition holds, or a generous real-time limit passes.
ModalWatcher::Handler Until(std::function<bool()> condition) {
  // The limit counts from this call, not from the opening of a window. The clock is shared, so
  // every copy of the handler measures from the same start.
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  // The condition is evaluated first on each turn, so any work it does goes on until it holds. At
  // the limit the handler answers true as well: the window is closed and the test fails on its
  // expectations instead of hanging.
  return [condition, started](QWidget&) { return condition() || started->elapsed() > 10'000; };
}

TEST_F(DialogFlashTest, ASuccessfulRunShowsEveryStageAndEndsClean) {
  PaintLog log(*Status(), *Bar());
  QString statusWhileOpen;
  {
    // The watcher must exist before the button is pressed: its timer fires inside the box's own
    // event loop, while PressFlash has not yet returned. The status is read there because it is
    // empty again once the run has ended.
    ModalWatcher watcher([&](QWidget&) {
      statusWhileOpen = Status()->text();
      return true;
    });
    PressFlash();
    ASSERT_EQ(watcher.messages().size(), 1u);
    const SeenMessage& box = watcher.messages()[0];
    EXPECT_EQ(box.text, "Flash update succeeded");
    EXPECT_EQ(box.caption, "Process completed");
    EXPECT_GE(box.width, CaptionedMessageBox::CaptionWidth(box.caption)) << "the caption fits";
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.owner, &dialog_);
  }
  EXPECT_EQ(statusWhileOpen, "Verification succeeded!");
  EXPECT_EQ(log.painted(), QStringList({"Opening file", "Reading data from file", "Checking data",
                                        "Contacting camera", "Downloading data to device",
                                        "Please stand by, device is programming it's flash",
                                        "Verifying flash data", "Verification succeeded!"}))
      << "each stage painted at once";
  // The bar's log must hold something before back() and max_element are used. Together the two
  // checks say that the bar reached 100 and was then reset, without fixing the positions between.
  ASSERT_FALSE(log.bar().empty());
  EXPECT_EQ(log.bar().back(), 0);
  EXPECT_EQ(*std::max_element(log.bar().begin(), log.bar().end()), 100);
  EXPECT_EQ(Status()->text(), "");
  EXPECT_EQ(dialog_.m_status, "");
  EXPECT_EQ(Bar()->value(), 0);
  EXPECT_EQ(camera_->Flash(static_cast<std::uint32_t>(image_.size())), image_);
}

TEST_F(DialogFlashTest, FailureBoxesBearTheApplicationsName) {
  camera_->SetBeginDownloadReply(-1);
  // With no handler given, the watcher notes the box and presses OK on the first check that finds
  // it.
  ModalWatcher watcher;
  PressFlash();
  ASSERT_EQ(watcher.messages().size(), 1u);
  EXPECT_EQ(watcher.messages()[0].text, "Error while downlading data");
  EXPECT_EQ(watcher.messages()[0].caption, QCoreApplication::applicationName());
  EXPECT_GE(watcher.messages()[0].width,
            CaptionedMessageBox::CaptionWidth(watcher.messages()[0].caption));
  EXPECT_EQ(watcher.messages()[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(watcher.messages()[0].buttons, QMessageBox::Ok);
}

TEST_F(DialogFlashTest, NotificationsAreHandledWhileAMessageBoxIsOpen) {
  // The camera leaves during the programming wait; its removal, and the
  // arrival of another camera, reach the list while the failure box is open.
  camera_->UnplugAtCommand(wire::CMD_GET_PROGRAM_STATUS, 1);
  bool removedUnderTheBox = false;
  bool arrivedUnderTheBox = false;
  {
    // Works in two steps over several turns of the box's event loop. The first turn that finds the
    // list empty plugs in camera 7, and the flag keeps later turns from plugging it again; after
    // that the box stays open until the list reads exactly "7".
    ModalWatcher watcher(Until([&] {
      if (!removedUnderTheBox && Entries().isEmpty()) {
        removedUnderTheBox = true;
        rig_.Plug(sim::SettingsForFamily(0, 7));
      }
      arrivedUnderTheBox = removedUnderTheBox && Entries() == QStringList({"7"});
      return arrivedUnderTheBox;
    }));
    PressFlash();
    ASSERT_EQ(watcher.messages().size(), 1u);
    EXPECT_EQ(watcher.messages()[0].text, "Error while reading from device");
  }
  EXPECT_TRUE(removedUnderTheBox);
  EXPECT_TRUE(arrivedUnderTheBox);
  EXPECT_EQ(List()->currentText(), "7") << "an arrival into the empty list is selected";
}

TEST_F(DialogFlashTest, TheSelectionIsClearedWhenTheSelectedCameraLeaves) {
  rig_.bus.Unplug(device_);
  QElapsedTimer waited;
  waited.start();
  // No run and no box is involved here, so the test turns the event loop itself until the removal
  // has reached the list or ten seconds have passed.
  while (List()->count() > 0 && waited.elapsed() < 10'000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_EQ(List()->currentIndex(), -1);
  ModalWatcher watcher;
  // The path filled in by SetUp is still there, so the missing camera is what stops this run.
  PressFlash();
  ASSERT_EQ(watcher.messages().size(), 1u);
  EXPECT_EQ(watcher.messages()[0].text, "No device selected!");
}

}  // namespace
}  // namespace corvane::testing
