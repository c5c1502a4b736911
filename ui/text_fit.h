// SPDX-License-Identifier: Apache-2.0
#pragma once
// How wide a control must be to show its whole text in its own font and
// style: a static text and a push button their text, the device list its
// widest possible entry.
#include <QWidget>

namespace corvane {

// The narrowest width, in pixels, at which nothing of the control's text is
// cut; 0 for a control whose text may scroll (the path field) or that shows
// none (the progress bar).
int WidthForText(const QWidget& control);

}  // namespace corvane
