// SPDX-License-Identifier: Apache-2.0
#include "ui/updater_icon.h"

#include <QPixmap>

namespace corvane {

namespace {
#include "ui/resources/updater.xpm"
}  // namespace

QIcon LoadUpdaterIcon() {
  return QIcon(QPixmap(updater_xpm));
}

}  // namespace corvane
