// SPDX-License-Identifier: Apache-2.0
#include "ui/captioned_message_box.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>

namespace corvane {

int CaptionedMessageBox::CaptionWidth(const QString& caption) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int barHeight = metrics.height() + 8;
  const int icons = 4;  // the window's icon, minimise, maximise, close
  return metrics.horizontalAdvance(caption) + icons * barHeight + 2 * metrics.averageCharWidth();
}

void CaptionedMessageBox::WidenForCaption() {
  const int wanted = CaptionWidth(windowTitle());
  // QMessageBox fixes its own size each time it lays itself out.
  if (width() < wanted) setFixedWidth(wanted);
}

bool CaptionedMessageBox::event(QEvent* event) {
  const bool handled = QMessageBox::event(event);
  if (event->type() == QEvent::LayoutRequest) WidenForCaption();
  return handled;
}

void CaptionedMessageBox::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);
  WidenForCaption();
}

}  // namespace corvane
