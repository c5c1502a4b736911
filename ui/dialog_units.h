// SPDX-License-Identifier: Apache-2.0
#pragma once
// Dialog units to pixels, from the dialog font's base units: a horizontal
// unit is a quarter of the font's average character width, a vertical one an
// eighth of its height, so a layout keeps its proportions on any font.
#include <QFont>
#include <QRect>
#include <QSize>

namespace corvane {

struct DialogBaseUnits {
  int x;  // average width of the 52 letters, rounded
  int y;  // the font's height
};

DialogBaseUnits BaseUnitsOf(const QFont& font);

QRect MapDialogRect(const QRect& dialogUnits, DialogBaseUnits units);
QSize MapDialogSize(const QSize& dialogUnits, DialogBaseUnits units);

}  // namespace corvane
