// SPDX-License-Identifier: Apache-2.0
#include "ui/template_layout.h"

#include <QComboBox>
#include <algorithm>
#include <vector>

#include "ui/dialog_units.h"
#include "ui/text_fit.h"

namespace corvane {

namespace {

QRect TemplateRect(const ControlTemplate& control, QWidget& widget, DialogBaseUnits units) {
  QRect geometry = MapDialogRect(QRect(control.x, control.y, control.width, control.height), units);
  if (auto* list = qobject_cast<QComboBox*>(&widget)) {
    // The template gives the height with the list dropped down; closed, the
    // box is as high as its font needs.
    const int closedHeight = list->sizeHint().height();
    const int itemHeight = std::max(1, list->fontMetrics().height());
    list->setMaxVisibleItems(std::max(1, (geometry.height() - closedHeight) / itemHeight));
    geometry.setHeight(closedHeight);
  }
  return geometry;
}

// How far the control at `index` may reach to the right: up to the nearest
// control beside it, or the dialog's edge.
int RightLimit(const std::vector<QRect>& placed, std::size_t index, int dialogWidth) {
  const QRect& own = placed[index];
  int limit = dialogWidth;
  for (std::size_t other = 0; other < placed.size(); ++other) {
    const QRect& rect = placed[other];
    const bool beside = rect.top() <= own.bottom() && rect.bottom() >= own.top();
    if (other != index && beside && rect.left() > own.left()) limit = std::min(limit, rect.left());
  }
  return limit;
}

}  // namespace

void PlaceControls(const DialogTemplate& dialog, std::span<QWidget* const> controls,
                   QWidget& window) {
  const DialogBaseUnits units = BaseUnitsOf(window.font());
  const QSize size = MapDialogSize(QSize(dialog.width, dialog.height), units);
  window.setFixedSize(size);

  std::vector<QRect> placed;
  for (std::size_t i = 0; i < controls.size(); ++i)
    placed.push_back(TemplateRect(dialog.controls[i], *controls[i], units));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    QRect& rect = placed[i];
    const int room = RightLimit(placed, i, size.width()) - rect.left();
    rect.setWidth(std::max(rect.width(), std::min(WidthForText(*controls[i]), room)));
    controls[i]->setGeometry(rect);
  }
}

}  // namespace corvane
