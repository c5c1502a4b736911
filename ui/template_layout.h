// SPDX-License-Identifier: Apache-2.0
#pragma once
// Places a dialog template's controls in the dialog font's units. Where the
// font actually used is wider than the one the template was measured for, a
// control too narrow for its text grows to the right, never over its right
// neighbour or past the dialog's edge; everything else keeps the template's
// place and size.
#include <QWidget>
#include <span>

#include "ui/dialog_template.h"

namespace corvane {

// `controls` are the template's controls, in its order, children of
// `dialog`. Also fixes the dialog's size.
void PlaceControls(const DialogTemplate& dialog, std::span<QWidget* const> controls,
                   QWidget& window);

}  // namespace corvane
