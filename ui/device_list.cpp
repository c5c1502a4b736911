// SPDX-License-Identifier: Apache-2.0
#include "ui/device_list.h"

namespace corvane {

// Keeps a combo box sorted by scanning from the top, ignoring case. Stepping past equal texts too
// puts a duplicate after the earlier ones, so FindExact returns the oldest.
int AddSorted(QComboBox& list, const QString& text) {
  int index = 0;
  while (index < list.count() &&
         QString::compare(list.itemText(index), text, Qt::CaseInsensitive) <= 0) {
    ++index;
  }
  list.insertItem(index, text);
  return index;
}

int FindExact(const QComboBox& list, const QString& text) {
  for (int index = 0; index < list.count(); ++index) {
    if (QString::compare(list.itemText(index), text, Qt::CaseInsensitive) == 0) return index;
  }
  return -1;
}

}  // namespace corvane
