// SPDX-License-Identifier: Apache-2.0
#include "ui/text_fit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

namespace corvane {

namespace {

// The longest text a device number can have ("%d" of 2^31).
const char* const kWidestDeviceNumber = "-2147483648";

// The single-line flag turns line breaks into spaces, so this is the width of the whole text
// unwrapped.
int TextWidth(const QWidget& control, const QString& text) {
  return control.fontMetrics().boundingRect(QRect(), Qt::TextSingleLine, text).width();
}

// The frame counts on both sides, the margin once: text 40, margin 6 and frame 2 give 50.
int ButtonWidth(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  const QStyle& style = *button.style();
  // The style's frame and margin around the text, without the minimum width
  // some styles give every button.
  return TextWidth(button, button.text()) +
         style.pixelMetric(QStyle::PM_ButtonMargin, &option, &button) +
         2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
}

// Measures the longest possible number instead of the current entries, so the width holds for
// devices listed after the layout was made. The style adds its own frame and arrow to that text
// size.
int ComboBoxWidth(const QComboBox& list) {
  QStyleOptionComboBox option;
  option.initFrom(&list);
  const QString widest = QString::fromLatin1(kWidestDeviceNumber);
  const QSize text(TextWidth(list, widest), list.fontMetrics().height());
  return list.style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, &list).width();
}

}  // namespace

int WidthForText(const QWidget& control) {
  if (const auto* label = qobject_cast<const QLabel*>(&control)) {
    const QMargins margins = label->contentsMargins();
    return TextWidth(*label, label->text()) + margins.left() + margins.right() +
           2 * label->margin();
  }
  if (const auto* button = qobject_cast<const QPushButton*>(&control)) return ButtonWidth(*button);
  if (const auto* list = qobject_cast<const QComboBox*>(&control)) return ComboBoxWidth(*list);
  // Other controls, such as edits and progress bars, ask for no width: PlaceControls takes the
  // larger of this and the template's width, so 0 keeps the template's.
  return 0;
}

}  // namespace corvane
