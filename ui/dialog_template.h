// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window's template: size, caption, font and controls in dialog
// units. Control order is the tab order and the drawing order.
#include <array>

#include "ui/resource_ids.h"

namespace corvane {

enum class ControlClass { ComboBox, Static, Edit, Button, Progress };

struct ControlTemplate {
  int id;
  ControlClass controlClass;
  const char* text;
  bool tabStop;
  // In dialog units; a combo box's height is that of its dropped-down list.
  int x, y, width, height;
};

struct DialogTemplate {
  int width, height;  // of the client area, in dialog units
  const char* caption;
  const char* fontFamily;
  int fontPoints;
  std::array<ControlTemplate, 8> controls;
};

inline constexpr DialogTemplate kUpdaterDialogTemplate{
    347,
    121,
    "Corvane - Velmo infrared imager",
    "MS Sans Serif",
    8,
    {{
        {IDC_DEVICE_LIST, ControlClass::ComboBox, "", true, 15, 20, 79, 94},
        {IDC_STATIC, ControlClass::Static, "Available devices", false, 15, 10, 60, 8},
        {IDC_FILE_PATH, ControlClass::Edit, "", true, 15, 50, 250, 14},
        {IDC_STATIC, ControlClass::Static, "Binary file", false, 15, 40, 31, 8},
        {IDC_BROWSE, ControlClass::Button, "Browse", true, 280, 50, 50, 14},
        {IDC_FLASH, ControlClass::Button, "Flash", true, 280, 15, 50, 14},
        {IDC_PROGRESS, ControlClass::Progress, "Progress1", false, 15, 90, 315, 14},
        {IDC_STATUS, ControlClass::Static, "Status", false, 15, 75, 313, 8},
    }},
};

}  // namespace corvane
