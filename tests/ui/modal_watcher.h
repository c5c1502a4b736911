// SPDX-License-Identifier: Apache-2.0
#pragma once
// Acts on the modal windows that open while a test drives the dialog: each
// one (a message box, the file dialog) is handed to `onOpen` on every turn
// of its event loop until `onOpen` returns true; the watcher then closes
// message boxes itself. Runs on the window's thread, from a timer.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

namespace corvane::testing {

struct SeenMessage {
  QString caption;
  QString text;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QWidget* owner;
  int width;
};

class ModalWatcher {
 public:
  // Return true when done with the window.
  using Handler = std::function<bool(QWidget& modal)>;

  explicit ModalWatcher(Handler onOpen = {}) : onOpen_(std::move(onOpen)) { ScheduleCheck(); }

  const std::vector<SeenMessage>& messages() const { return messages_; }

 private:
  // A new single-shot timer for every check: a Qt timer does not fire again
  // while its own handler runs, and a handler may open a nested modal window.
  void ScheduleCheck() {
    QTimer::singleShot(1, &context_, [this] {
      ScheduleCheck();
      Check();
    });
  }

  void Check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box != nullptr && box != current_) {
      current_ = box;
      messages_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                           box->parentWidget(), box->width()});
    }
    if (onOpen_ && !onOpen_(*modal)) return;
    if (box == nullptr) return;
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
    } else {
      box->reject();
    }
  }

  Handler onOpen_;
  QObject context_;  // ends the checks with the watcher
  QPointer<QMessageBox> current_;
  std::vector<SeenMessage> messages_;
};

}  // namespace corvane::testing
