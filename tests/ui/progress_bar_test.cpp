// SPDX-License-Identifier: Apache-2.0
// The progress bar draws the part done as separate blocks, whatever style
// draws the rest: counted on the grabbed picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

#include "ui/segmented_progress_bar.h"

namespace corvane {
namespace {

struct Runs {
  int count = 0;
  int firstWidth = 0;
  int lastEnd = -1;  // one past the last block pixel
};

// Runs of the highlight colour along the bar's middle row.
Runs BlocksOf(SegmentedProgressBar& bar) {
  const QImage image = bar.grab().toImage();
  const QRgb highlight = bar.palette().color(QPalette::Highlight).rgb();
  const int y = image.height() / 2;
  Runs runs;
  int start = -1;
  for (int x = 0; x <= image.width(); ++x) {
    const bool lit = x < image.width() && image.pixel(x, y) == highlight;
    if (lit && start < 0) start = x;
    if (!lit && start >= 0) {
      if (runs.count++ == 0) runs.firstWidth = x - start;
      runs.lastEnd = x;
      start = -1;
    }
  }
  return runs;
}

TEST(SegmentedProgressBar, HalfWayShowsSeparateBlocksInEveryStyle) {
  for (const QString& key : QStyleFactory::keys()) {
    std::unique_ptr<QStyle> style(QStyleFactory::create(key));
    SegmentedProgressBar bar;
    bar.setStyle(style.get());
    bar.setTextVisible(false);
    bar.resize(551, 23);
    const std::string name = key.toStdString();

    bar.setValue(0);
    EXPECT_EQ(BlocksOf(bar).count, 0) << name;

    bar.setValue(50);
    const Runs half = BlocksOf(bar);
    EXPECT_GE(half.count, 10) << name;
    EXPECT_EQ(half.firstWidth, bar.BlockWidth()) << name;
    EXPECT_LE(half.lastEnd, bar.width() / 2 + bar.BlockWidth()) << name;
    EXPECT_GE(half.lastEnd, bar.width() / 2 - bar.BlockWidth() - 2 * SegmentedProgressBar::kGap)
        << name;

    bar.setValue(100);
    const Runs full = BlocksOf(bar);
    EXPECT_GE(full.count, 2 * half.count - 1) << name;
    EXPECT_GE(full.lastEnd, bar.width() - 8) << name;
    bar.setStyle(nullptr);
  }
}

}  // namespace
}  // namespace corvane
