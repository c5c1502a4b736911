// SPDX-License-Identifier: Apache-2.0
// Message boxes are wide enough for their caption, and otherwise as given.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "qt_printers.h"
#include "ui/captioned_message_box.h"

namespace corvane {
namespace {

// Compares CaptionedMessageBox with a plain QMessageBox given the same caption and text. ShowBox
// shows either kind, lets its layout settle and copies what the tests need into this struct, since
// the box itself is gone when ShowBox returns. The expected width comes from the plain box and
// from CaptionWidth, so no pixel count is fixed for a particular font or style.
struct Shown {
  int width;
  QString text;
  QMessageBox::StandardButtons buttons;
  QMessageBox::Icon icon;
};

template <typename Box>
Shown ShowBox(const QString& caption, const QString& text) {
  Box box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
  box.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
  QCoreApplication::sendPostedEvents();  // the layout's own requests
  return {box.width(), box.text(), box.standardButtons(), box.icon()};
}

TEST(CaptionedMessageBox, IsAsWideAsItsCaptionNeedsAndKeepsTheRest) {
  const struct {
    QString caption, text;
  } cases[] = {
      {"Process completed", "Flash update succeeded"},
      {"Corvane", "No device selected!"},
      {"a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r", "Error"},
  };
  for (const auto& c : cases) {
    const Shown plain = ShowBox<QMessageBox>(c.caption, c.text);
    const Shown fitted = ShowBox<CaptionedMessageBox>(c.caption, c.text);
    const int wanted = CaptionedMessageBox::CaptionWidth(c.caption);
    EXPECT_GE(fitted.width, wanted) << c.caption.toStdString();
    // Equality also rules out a box that is too wide: with a plain width of 180 and 240 wanted it
    // must be 240, with 300 and 240 it must stay 300.
    EXPECT_EQ(fitted.width, std::max(plain.width, wanted)) << "only as wide as needed";
    EXPECT_EQ(fitted.text, c.text);
    EXPECT_EQ(fitted.buttons, QMessageBox::Ok);
    EXPECT_EQ(fitted.icon, QMessageBox::NoIcon);
  }
}

TEST(CaptionedMessageBox, ALongTextKeepsItsOwnWidth) {
  const QString text(200, QChar('x'));
  EXPECT_EQ(ShowBox<CaptionedMessageBox>("Corvane", text).width,
            ShowBox<QMessageBox>("Corvane", text).width);
}

TEST(CaptionedMessageBox, CaptionWidthGrowsWithTheCaption) {
  const int shortWidth = CaptionedMessageBox::CaptionWidth("Corvane");
  const int longWidth = CaptionedMessageBox::CaptionWidth("Corvane Corvane");
  EXPECT_GT(shortWidth, QFontMetrics(QApplication::font()).horizontalAdvance("Corvane"));
  // Allows for rounding: if " Corvane" measures 50 pixels, the caption width must grow by at least
  // 49.
  EXPECT_GT(longWidth - shortWidth,
            QFontMetrics(QApplication::font()).horizontalAdvance(" Corvane") - 2);
}

}  // namespace
}  // namespace corvane
