// SPDX-License-Identifier: Apache-2.0
#include "ui/segmented_progress_bar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>
#include <algorithm>

namespace corvane {

// Paints the style's groove, then fills the done part inside it with blocks; painting and block
// width measure the same inner area.
QRect SegmentedProgressBar::Inside() const {
  QStyleOptionProgressBar option;
  initStyleOption(&option);
  // One pixel off the style's contents, so blocks never touch the groove.
  return style()
      ->subElementRect(QStyle::SE_ProgressBarContents, &option, this)
      .adjusted(1, 1, -1, -1);
}

int SegmentedProgressBar::BlockWidth() const {
  return std::max(1, Inside().height() * 2 / 3);
}

void SegmentedProgressBar::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionProgressBar option;
  initStyleOption(&option);
  painter.drawControl(QStyle::CE_ProgressBarGroove, option);

  const QRect inside = Inside();
  const long long span = static_cast<long long>(maximum()) - minimum();
  // An empty range would divide by zero below, so only the groove shows.
  if (span <= 0 || inside.isEmpty()) return;
  // Width 200 at 30 of 0 to 100 gives 60; a value below the minimum draws no block.
  const int done =
      static_cast<int>(inside.width() * (static_cast<long long>(value()) - minimum()) / span);
  const int block = BlockWidth();
  const QBrush colour = option.palette.brush(QPalette::Highlight);
  // A begun block is not cut at `done`: with 8-pixel blocks, 11 fills 0-7 and 10-17.
  for (int x = 0; x < done; x += block + kGap) {
    const int width = std::min(block, inside.width() - x);
    painter.fillRect(QRect(inside.left() + x, inside.top(), width, inside.height()), colour);
  }
}

}  // namespace corvane
