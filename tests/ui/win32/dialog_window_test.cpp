// SPDX-License-Identifier: Apache-2.0
// The dialog as the dialog manager makes it from the template: its controls,
// their classes, texts, styles and places, and how it starts and ends.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>

#include "dialog_fixture.h"
#include "link/driver_connection.h"
#include "ui/dialog_template.h"

namespace corvane::testing {
namespace {

// The class of each kind of control, and the style bits it keeps. A combo
// box hands its scroll bar to its list; an edit field in a dialog draws its
// border as a client edge; a progress bar draws an edge of its own.
struct LiveKind {
  const wchar_t* className;
  DWORD style;  // at least these bits
};

LiveKind LiveKindOf(ControlClass controlClass) {
  switch (controlClass) {
    case ControlClass::ComboBox:
      return {L"ComboBox", CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP};
    case ControlClass::Static:
      return {L"Static", SS_LEFT | WS_GROUP};
    case ControlClass::Edit:
      return {L"Edit", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP};
    case ControlClass::Button:
      return {L"Button", BS_PUSHBUTTON | WS_TABSTOP};
    case ControlClass::Progress:
      return {L"msctls_progress32", 0};
  }
  return {};
}

// As the dialog manager places a control: the position and the size are
// each converted from dialog units.
RECT DialogUnitsToPixels(HWND dialog, int x, int y, int width, int height) {
  RECT units{x, y, width, height};
  MapDialogRect(dialog, &units);
  return RECT{units.left, units.top, units.left + units.right, units.top + units.bottom};
}

::testing::AssertionResult SameRect(const RECT& actual, const RECT& expected) {
  if (EqualRect(&actual, &expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.left << ", " << actual.top << ")-(" << actual.right << ", "
         << actual.bottom << "), expected (" << expected.left << ", " << expected.top << ")-("
         << expected.right << ", " << expected.bottom << ")";
}

// The list dropped down reaches at most the template's height: the platform
// cuts it to whole entries (the list has no CBS_NOINTEGRALHEIGHT).
void CheckDroppedList(HWND dialog, HWND combo, const RECT& units) {
  RECT dropped{};
  SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&dropped), 2);
  EXPECT_TRUE(SameRect(RECT{dropped.left, dropped.top, dropped.right, units.bottom}, units));
  EXPECT_LE(dropped.bottom, units.bottom);
  EXPECT_GT(dropped.bottom, RectInParent(combo).bottom) << "room for entries";
}

// The texts at start: the status line is emptied, the rest are the template's.
std::wstring TextAtStart(const ControlTemplate& control) {
  return control.id == IDC_STATUS ? L"" : WideFromUtf8(control.text);
}

void CheckControl(HWND dialog, HWND child, const ControlTemplate& expected) {
  const LiveKind kind = LiveKindOf(expected.controlClass);
  EXPECT_EQ(GetDlgCtrlID(child) & 0xFFFF, expected.id & 0xFFFF);
  EXPECT_EQ(_wcsicmp(ClassOf(child).c_str(), kind.className), 0) << Utf8FromWide(ClassOf(child));
  EXPECT_EQ(TextOf(child), TextAtStart(expected));
  const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
  EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | kind.style), WS_CHILD | WS_VISIBLE | kind.style)
      << std::hex << style;
  EXPECT_EQ((style & WS_TABSTOP) != 0, expected.tabStop);
  if (expected.controlClass == ControlClass::Edit) {
    EXPECT_TRUE((style & WS_BORDER) || (GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
  }
  const RECT units =
      DialogUnitsToPixels(dialog, expected.x, expected.y, expected.width, expected.height);
  if (expected.controlClass == ControlClass::ComboBox) {
    // The template's height is that of the dropped-down list.
    CheckDroppedList(dialog, child, units);
  } else {
    EXPECT_TRUE(SameRect(RectInParent(child), units));
  }
}

TEST_F(Win32DialogTest, ControlsAreTheTemplatesAtItsDialogUnits) {
  script_.Then(
      "the dialog is shown", [&] { return Shown(); },
      [&] {
        const std::vector<HWND> children = ChildrenInOrder(Dialog());
        ASSERT_EQ(children.size(), kUpdaterDialogTemplate.controls.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
          SCOPED_TRACE("control " + std::to_string(i + 1));
          CheckControl(Dialog(), children[i], kUpdaterDialogTemplate.controls[i]);
        }
        const auto style = static_cast<DWORD>(GetWindowLongW(Item(IDC_PROGRESS), GWL_STYLE));
        EXPECT_EQ(style & PBS_SMOOTH, 0u) << "a segmented bar";
        EXPECT_EQ(SendMessageW(Item(IDC_PROGRESS), PBM_GETRANGE, FALSE, 0), 100);
        EXPECT_EQ(SendMessageW(Item(IDC_PROGRESS), PBM_GETPOS, 0, 0), 0);
        EXPECT_EQ(dialog_.m_deviceList, Item(IDC_DEVICE_LIST));
        EXPECT_EQ(dialog_.m_progress, Item(IDC_PROGRESS));
        Close();
      });
  EXPECT_EQ(RunDialog(), IDCANCEL);
}

TEST_F(Win32DialogTest, WindowIsTheTemplatesCentredInTheWorkArea) {
  script_.Then(
      "the dialog is shown", [&] { return Shown(); },
      [&] {
        EXPECT_EQ(TextOf(Dialog()), WideFromUtf8(kUpdaterDialogTemplate.caption));
        RECT client{};
        GetClientRect(Dialog(), &client);
        EXPECT_TRUE(
            SameRect(client, DialogUnitsToPixels(Dialog(), 0, 0, kUpdaterDialogTemplate.width,
                                                 kUpdaterDialogTemplate.height)));
        const auto style = static_cast<DWORD>(GetWindowLongW(Dialog(), GWL_STYLE));
        EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
        EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
        EXPECT_NE(GetWindowLongW(Dialog(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
        EXPECT_EQ(GetWindow(Dialog(), GW_OWNER), nullptr);
        RECT frame{}, work{};
        GetWindowRect(Dialog(), &frame);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_LE(std::abs((frame.left + frame.right) - (work.left + work.right)), 1);
        EXPECT_LE(std::abs((frame.top + frame.bottom) - (work.top + work.bottom)), 1);
        Close();
      });
  RunDialog();
}

TEST_F(Win32DialogTest, StartsWithIconsFocusAndTheDriverConnectionOpen) {
  script_.Then(
      "the dialog is shown", [&] { return Shown(); },
      [&] {
        ASSERT_NE(dialog_.m_hIcon, nullptr);
        EXPECT_EQ(SendMessageW(Dialog(), WM_GETICON, ICON_BIG, 0),
                  reinterpret_cast<LRESULT>(dialog_.m_hIcon));
        EXPECT_EQ(SendMessageW(Dialog(), WM_GETICON, ICON_SMALL, 0),
                  reinterpret_cast<LRESULT>(dialog_.m_hIcon));
        EXPECT_EQ(SendMessageW(Dialog(), WM_QUERYDRAGICON, 0, 0),
                  reinterpret_cast<LRESULT>(dialog_.m_hIcon));
        EXPECT_EQ(GetFocus(), Item(IDC_DEVICE_LIST)) << "the first tab stop has the focus";
        EXPECT_NE(driverHandle, nullptr);
        Close();
      });
  RunDialog();
}

TEST_F(Win32DialogTest, TabMovesThroughTheTabStopsInTemplateOrder) {
  std::vector<int> visited;
  auto focused = [] { return GetDlgCtrlID(GetFocus()); };
  auto tab = [&] {
    visited.push_back(focused());
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
  };
  script_.Then(
      "the dialog is shown", [&] { return Shown(); }, tab);
  for (int stop = 1; stop < 4; ++stop)
    script_.Then(
        "the focus moved", [&] { return focused() != visited.back(); }, tab);
  script_.Then(
      "the focus moved", [&] { return focused() != visited.back(); },
      [&] {
        visited.push_back(focused());
        Close();
      });
  RunDialog();
  EXPECT_EQ(visited, (std::vector<int>{IDC_DEVICE_LIST, IDC_FILE_PATH, IDC_BROWSE, IDC_FLASH,
                                       IDC_DEVICE_LIST}));
}

// The three ways the dialog ends; only the close command closes the driver
// connection first.
struct Ending {
  const char* name;
  UINT message;  // posted to the window with the focus, or to the dialog
  WPARAM wParam;
  bool toDialog;
  INT_PTR result;
  bool closesConnection;
};

void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}

class Win32DialogEnding : public Win32DialogTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(Win32DialogEnding, EndsTheDialog) {
  const Ending& ending = GetParam();
  script_.Then(
      "the dialog is shown", [&] { return Shown(); },
      [&] {
        SetItemText(IDC_FILE_PATH, "C:\\firmware\\image.bin");
        PostMessageW(ending.toDialog ? Dialog() : GetFocus(), ending.message, ending.wParam, 0);
      });
  EXPECT_EQ(RunDialog(), ending.result);
  EXPECT_EQ(driverHandle == nullptr, ending.closesConnection);
  if (ending.result == IDOK) {
    EXPECT_EQ(dialog_.m_filePath, L"C:\\firmware\\image.bin") << "the controls were read";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Win32DialogEnding,
    ::testing::Values(Ending{"CloseCommand", WM_SYSCOMMAND, SC_CLOSE, true, IDCANCEL, true},
                      Ending{"Escape", WM_KEYDOWN, VK_ESCAPE, false, IDCANCEL, false},
                      Ending{"EnterOnTheDeviceList", WM_KEYDOWN, VK_RETURN, false, IDOK, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::testing
