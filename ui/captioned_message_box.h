// SPDX-License-Identifier: Apache-2.0
#pragma once
// A message box at least as wide as its caption needs: the window manager
// draws the caption in the title bar beside its own icon and buttons, and
// Qt sizes a box by its text alone, so a short text cuts a longer caption.
// Text, buttons and icon stay as given.
#include <QMessageBox>

namespace corvane {

class CaptionedMessageBox : public QMessageBox {
  Q_OBJECT

 public:
  using QMessageBox::QMessageBox;

  // The width the title bar needs for the caption: its text in the title
  // font (bold, as many window managers draw it), with room for an icon and
  // three buttons of the bar's height beside it.
  static int CaptionWidth(const QString& caption);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void WidenForCaption();
};

}  // namespace corvane
