// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include "dialog_fixture.h"
#include "ui/dialog_template.h"
#include "ui/dialog_units.h"
#include "ui/segmented_progress_bar.h"
#include "ui/text_fit.h"

namespace corvane::testing {
namespace {

using DialogLayoutTest = DialogTest;

// Checks the updater dialog's geometry, texts, focus and starting state on real Qt widgets, along
// with the helpers the geometry rests on. Template units go through MapDialogSize and
// MapDialogRect to pixels for the dialog's font, and WidthForText then tells how wide a control
// must be for its text. The dialog tests each build a new UpdaterDialog, show it and read back its
// children, so they measure the finished layout. Those that check the focus also make the window
// active first.
TEST(DialogUnits, ConvertWithTheFontsBaseUnitsRoundingToNearest) {
  const DialogBaseUnits units{6, 13};
  // Horizontal units are quarters of the base width, vertical ones eighths of the base height: x
  // is 15 * 6 / 4 = 22.5, giving 23, and y is 20 * 13 / 8 = 32.5, giving 33. The width is rounded
  // by itself, 79 * 6 / 4 = 118.5 to 119; taken between the rounded edges 23 and 141 it would be
  // 118.
  EXPECT_EQ(MapDialogRect(QRect(15, 20, 79, 94), units), QRect(23, 33, 119, 153));
  EXPECT_EQ(MapDialogRect(QRect(280, 50, 50, 14), units), QRect(420, 81, 75, 23));
  EXPECT_EQ(MapDialogSize(QSize(347, 121), units), QSize(521, 197));
}

TEST_F(DialogLayoutTest, ControlsFollowTheTemplateInTabOrder) {
  UpdaterDialog dialog;
  dialog.show();
  const DialogBaseUnits units = BaseUnitsOf(dialog.font());
  const DialogTemplate& t = kUpdaterDialogTemplate;

  EXPECT_EQ(dialog.size(), MapDialogSize(QSize(t.width, t.height), units));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "fixed size";
  EXPECT_EQ(dialog.windowTitle(), "Corvane - Velmo infrared imager");
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window) << "a window of its own, with a taskbar entry";

  // Direct children only: a combo box has inner widgets of its own, which would upset both the
  // count and the pairing by index below.
  const QList<QWidget*> children = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(children.size(), static_cast<qsizetype>(t.controls.size()));
  std::vector<QWidget*> tabStops;
  for (std::size_t i = 0; i < t.controls.size(); ++i) {
    const ControlTemplate& control = t.controls[i];
    QWidget* widget = children[static_cast<qsizetype>(i)];  // creation order is template order
    EXPECT_EQ(widget->property("controlId").toInt(), control.id) << i;
    QRect expected =
        MapDialogRect(QRect(control.x, control.y, control.width, control.height), units);
    // A combo box takes its height from its own size hint, so the template's height does not count
    // for it.
    if (control.controlClass == ControlClass::ComboBox) {
      expected.setHeight(widget->sizeHint().height());
    }
    // Wider only where the text needs it (checked below).
    expected.setWidth(std::max(expected.width(), WidthForText(*widget)));
    EXPECT_EQ(widget->geometry(), expected) << i;
    EXPECT_EQ(widget->focusPolicy() != Qt::NoFocus, control.tabStop) << i;
    if (control.tabStop) tabStops.push_back(widget);
  }
  ASSERT_EQ(tabStops.size(), 4u);
  // Without an active window QApplication::focusWidget() is null, and the Tab presses below would
  // have no receiver.
  QApplication::setActiveWindow(&dialog);
  tabStops[0]->setFocus();
  // Runs up to and including size(): with four tab stops the last press expects index 4 % 4 = 0,
  // so Tab must wrap round to the first control.
  for (std::size_t i = 1; i <= tabStops.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), tabStops[i % tabStops.size()]) << i;
  }
}

// The template's widths were measured for another font: in the font actually
// used, and in larger ones (a larger desktop font, a higher font resolution),
// no text is cut, no control overlaps another, and all stay inside.
TEST_F(DialogLayoutTest, EveryTextFitsItsControlInTheFontUsed) {
  const QString templateFamily = QString::fromUtf8(kUpdaterDialogTemplate.fontFamily);
  const std::vector<QFont> fonts = {QFont(templateFamily, 8),      QFont(templateFamily, 10),
                                    QFont(templateFamily, 13),     QFont(templateFamily, 20),
                                    QFont("DejaVu Sans Mono", 11), QFont("DejaVu Serif", 9)};
  for (const QFont& font : fonts) {
    // A new dialog for each font, so that no size left over from the previous font can pass for a
    // fit.
    UpdaterDialog dialog;
    dialog.setFont(font);
    dialog.show();
    const QString where = QFontInfo(dialog.font()).family() + " " +
                          QString::number(dialog.font().pointSize()) + " pt, control ";
    const QList<QWidget*> controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Child geometry is relative to the dialog, so the bounds start at (0, 0) and not at the
    // window's place on the screen.
    const QRect inside(QPoint(0, 0), dialog.size());
    for (qsizetype i = 0; i < controls.size(); ++i) {
      const QWidget& control = *controls[i];
      const QString name = where + QString::number(i);
      EXPECT_GE(control.width(), WidthForText(control)) << name.toStdString();
      EXPECT_GE(control.height(), control.fontMetrics().height()) << name.toStdString();
      EXPECT_TRUE(inside.contains(control.geometry())) << name.toStdString();
      // Starting at i + 1 compares each pair once and no control with itself.
      for (qsizetype j = i + 1; j < controls.size(); ++j) {
        EXPECT_FALSE(control.geometry().intersects(controls[j]->geometry()))
            << name.toStdString() << " and " << j;
      }
    }
    // The status line's texts come later, from the flash run.
    for (FlashStage stage :
         {FlashStage::Opening, FlashStage::Reading, FlashStage::Checking, FlashStage::Contacting,
          FlashStage::Downloading, FlashStage::Programming, FlashStage::Verifying,
          FlashStage::Verified}) {
      // The line is not laid out for one known text: whatever width it has must hold the text of
      // each stage.
      dialog.ShowStage(stage);
      EXPECT_GE(StatusLine(dialog)->width(), WidthForText(*StatusLine(dialog)))
          << where.toStdString() << StatusLine(dialog)->text().toStdString();
    }
  }
}

// What "fits" means, on real widgets: the text's own width in the control's
// font, plus the style's frame for a button and the arrow for a list.
TEST(TextFit, MeasuresTheWholeTextInTheControlsFont) {
  QLabel label("Binary file");
  for (int points : {8, 16}) {
    label.setFont(QFont("DejaVu Sans", points));
    const int text = QFontMetrics(label.font()).horizontalAdvance("Binary file");
    EXPECT_GE(WidthForText(label), text) << points;
    // With the lower bound this leaves two pixels of slack, at both sizes, so a width measured in
    // a fixed font would fail at one of them.
    EXPECT_LE(WidthForText(label), text + 2) << points;
  }

  QPushButton button("Browse");
  EXPECT_GT(WidthForText(button), QFontMetrics(button.font()).horizontalAdvance("Browse"));
  EXPECT_LT(WidthForText(button), button.sizeHint().width() + 1);

  QComboBox list;
  // The list has no entries here, so its width cannot come from them: it must hold the longest
  // 32-bit signed number, eleven characters.
  EXPECT_GT(WidthForText(list), QFontMetrics(list.font()).horizontalAdvance("-2147483648"));
  // A control without text needs 0, which leaves the template's width standing in the std::max of
  // the template test.
  EXPECT_EQ(WidthForText(QProgressBar()), 0);
}

TEST_F(DialogLayoutTest, StartsEmptyCentredWithTheListFocused) {
  UpdaterDialog dialog;
  dialog.show();
  QApplication::setActiveWindow(&dialog);

  EXPECT_EQ(StatusLine(dialog)->text(), "") << "the template's \"Status\" is replaced";
  EXPECT_EQ(PathField(dialog)->text(), "");
  EXPECT_TRUE(PathField(dialog)->isReadOnly());
  EXPECT_EQ(dialog.focusWidget(), DeviceList(dialog));
  EXPECT_FALSE(DeviceList(dialog)->isEditable());
  EXPECT_EQ(DeviceList(dialog)->count(), 0);
  EXPECT_EQ(dialog.m_deviceList, DeviceList(dialog)) << "attached by the first data exchange";
  EXPECT_EQ(dialog.m_progress, ProgressBar(dialog));

  EXPECT_EQ(ProgressBar(dialog)->minimum(), 0);
  EXPECT_EQ(ProgressBar(dialog)->maximum(), 100);
  EXPECT_EQ(ProgressBar(dialog)->value(), 0);
  EXPECT_FALSE(ProgressBar(dialog)->isTextVisible());
  EXPECT_NE(qobject_cast<SegmentedProgressBar*>(ProgressBar(dialog)), nullptr) << "in blocks";
  for (int id : {IDC_BROWSE, IDC_FLASH}) {
    // Push buttons in a QDialog are autoDefault unless told otherwise, and Enter can then press
    // one while the focus is elsewhere. Both properties have to be off to rule that out.
    EXPECT_FALSE(Button(dialog, id)->isDefault()) << id;
    EXPECT_FALSE(Button(dialog, id)->autoDefault()) << id;
  }
  EXPECT_EQ(Button(dialog, IDC_BROWSE)->text(), "Browse");
  EXPECT_EQ(Button(dialog, IDC_FLASH)->text(), "Flash");

  const QRect workArea = dialog.screen()->availableGeometry();
  const QPoint offset = dialog.frameGeometry().center() - workArea.center();
  // Centres are whole pixels, so an odd number of spare pixels cannot be split evenly and may put
  // the dialog one off.
  EXPECT_LE(std::abs(offset.x()), 1);
  EXPECT_LE(std::abs(offset.y()), 1);

  const QPixmap icon = dialog.windowIcon().pixmap(32, 32);
  EXPECT_EQ(icon.size(), QSize(32, 32));
  EXPECT_FALSE(dialog.m_hIcon.isNull());
}

// The list's focus is drawn from the start, not only after the first Tab:
// the list looks different with the focus than without it.
TEST_F(DialogLayoutTest, TheFocusIsVisibleFromTheStart) {
  UpdaterDialog dialog;
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  ASSERT_TRUE(DeviceList(dialog)->hasFocus());
  // Taken before any key is pressed, so a focus mark that appears only after keyboard navigation
  // would be missing here and the two pictures would be equal.
  const QImage focused = DeviceList(dialog)->grab().toImage();
  Button(dialog, IDC_FLASH)->setFocus(Qt::OtherFocusReason);
  const QImage unfocused = DeviceList(dialog)->grab().toImage();
  EXPECT_TRUE(focused != unfocused) << "the focus is not drawn";
}

TEST_F(DialogLayoutTest, OpensWithoutADriverConnection) {
  // Comes before the dialog is built, so that both its construction and its first showing run
  // without a bus.
  kit::UseBus(nullptr);  // the connection cannot be opened
  UpdaterDialog dialog;
  dialog.show();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(driverHandle, nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no message";
  EXPECT_EQ(DeviceList(dialog)->count(), 0);
}

}  // namespace
}  // namespace corvane::testing
