// SPDX-License-Identifier: Apache-2.0
// Every text the dialog shows fits its control in the control's own font:
// the labels and buttons with the template's texts, the status line with
// each stage's. A font wider than the template was made for cuts them.
#include <windows.h>

#include "dialog_fixture.h"
#include "flash/flash_messages.h"
#include "ui/dialog_template.h"

namespace corvane::testing {
namespace {

SIZE TextExtent(HWND control, const std::wstring& text) {
  const HDC context = GetDC(control);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  const HGDIOBJ previous = SelectObject(context, font);
  SIZE extent{};
  GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(context, previous);
  ReleaseDC(control, context);
  return extent;
}

// The room a control leaves its text: a static text its whole client area
// (a wider text wraps to a line below, out of sight); a push button its
// client area within its raised edge and focus rectangle.
SIZE RoomForText(HWND control, ControlClass controlClass) {
  RECT client{};
  GetClientRect(control, &client);
  const int inset =
      controlClass == ControlClass::Button ? 2 * (GetSystemMetrics(SM_CXEDGE) + 1) : 0;
  return SIZE{client.right - client.left - inset, client.bottom - client.top};
}

void ExpectFits(HWND control, ControlClass controlClass, const std::wstring& text) {
  SCOPED_TRACE(Utf8FromWide(text));
  const SIZE extent = TextExtent(control, text);
  const SIZE room = RoomForText(control, controlClass);
  ASSERT_NE(SendMessageW(control, WM_GETFONT, 0, 0), 0) << "the dialog's font";
  EXPECT_LE(extent.cx, room.cx) << "wider than its control";
  EXPECT_LE(extent.cy, room.cy) << "taller than its control";
}

constexpr FlashStage kStages[] = {
    FlashStage::Opening,     FlashStage::Reading,     FlashStage::Checking,  FlashStage::Contacting,
    FlashStage::Downloading, FlashStage::Programming, FlashStage::Verifying, FlashStage::Verified};

TEST_F(Win32DialogTest, EveryTextFitsItsControlInTheDialogsFont) {
  script_.Then(
      "the dialog is shown", [&] { return Shown(); },
      [&] {
        const std::vector<HWND> children = ChildrenInOrder(Dialog());
        ASSERT_EQ(children.size(), kUpdaterDialogTemplate.controls.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
          const ControlTemplate& control = kUpdaterDialogTemplate.controls[i];
          const bool labelled = control.controlClass == ControlClass::Static ||
                                control.controlClass == ControlClass::Button;
          if (labelled && control.id != IDC_STATUS)
            ExpectFits(children[i], control.controlClass, WideFromUtf8(control.text));
        }
        for (FlashStage stage : kStages)
          ExpectFits(Item(IDC_STATUS), ControlClass::Static,
                     WideFromUtf8(std::string(StageText(stage))));
        Close();
      });
  RunDialog();
}

}  // namespace
}  // namespace corvane::testing
