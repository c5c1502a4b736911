// SPDX-License-Identifier: Apache-2.0
#pragma once
// The classic segmented progress bar: the part done is a row of blocks with
// gaps between them, in the highlight colour of whatever style is in use,
// inside that style's groove. Styles draw QProgressBar as one smooth block.
#include <QProgressBar>

namespace corvane {

class SegmentedProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  using QProgressBar::QProgressBar;

  static constexpr int kGap = 2;  // pixels between blocks
  // A block is two thirds as wide as the bar's inside is high.
  int BlockWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect Inside() const;
};

}  // namespace corvane
