// SPDX-License-Identifier: Apache-2.0
#pragma once
// The open dialog for a firmware image: default suffix "bin", initial name
// "Flash", existing files only, the two filters with "Binary Flash File
// (*.bin)" active. A desktop's own file chooser (a portal, the platform
// theme's dialog) is used where one is offered; otherwise Qt's own, with
// its columns as wide as their contents.
#include <QFileDialog>
#include <QString>

namespace corvane {

class ImageFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  explicit ImageFileDialog(QWidget* parent);

  // The confirmed file's full path; empty until one is confirmed.
  const QString& ChosenPath() const { return chosen_; }

  // A name that exists as given is taken as it is; only a name that does
  // not gets the default suffix ("firmware" is "firmware" when that file
  // exists, else "firmware.bin").
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void MatchEveryFileUnderAllFiles(const QString& filter);

  QString chosen_;
};

}  // namespace corvane
