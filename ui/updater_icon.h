// SPDX-License-Identifier: Apache-2.0
#pragma once
// IDI_UPDATER: a hand holding a grey camera, 32 x 32 in the 16 standard
// colours; the window's big and small icon.
#include <QIcon>

namespace corvane {

QIcon LoadUpdaterIcon();

}  // namespace corvane
