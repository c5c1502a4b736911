// SPDX-License-Identifier: Apache-2.0
// The dialog as the screen shows it during a flash run, read back from the
// X server: each stage's status line and the bar's fill are drawn while the
// run holds the thread, not only once it is over.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "control_log.h"
#include "dialog_fixture.h"
#include "screen_pixels.h"
#include "tests/flash/temp_dir.h"

namespace corvane::testing {
namespace {

bool Near(COLORREF a, COLORREF b) {
  constexpr int kTolerance = 64;  // smoothed glyph edges count too
  return std::abs(GetRValue(a) - GetRValue(b)) <= kTolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= kTolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= kTolerance;
}

int TextPixels(const ScreenPixels& status) {
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  return static_cast<int>(std::count_if(status.pixels.begin(), status.pixels.end(),
                                        [&](COLORREF pixel) { return Near(pixel, text); }));
}

// How far the fill reaches along the bar's middle row, in hundredths of
// the bar's inside.
int FilledPercent(const ScreenPixels& bar) {
  const COLORREF fill = GetSysColor(COLOR_HIGHLIGHT);
  int reach = 0;
  for (int x = 0; x < bar.width; ++x)
    if (bar.At(x, bar.height / 2) == fill) reach = x + 1;
  return reach * 100 / bar.width;
}

// Each is on the screen until the next replaces it; the last text of a run
// is the one its message box covers.
constexpr const wchar_t* kStagesShownInTheRun[] = {
    L"Opening file",
    L"Reading data from file",
    L"Checking data",
    L"Contacting camera",
    L"Downloading data to device",
    L"Please stand by, device is programming it's flash",
    L"Verifying flash data",
};

// The segmented bar fills whole segments, each a few hundredths of it.
constexpr int kOneSegmentPercent = 5;

class Win32DialogOnScreen : public Win32DialogTest {
 protected:
  // What the screen showed of the status line for each text, and of the
  // bar for each position, just before the next one replaced it.
  std::map<std::wstring, ScreenPixels> statusShown_;
  std::map<int, ScreenPixels> barShown_;
  TempDir dir_;
};

TEST_F(Win32DialogOnScreen, EachStagesTextAndTheBarsFillAreDrawnWhileTheRunHoldsTheThread) {
  rig_.Plug(sim::SettingsForFamily(2, 42));
  const std::string path = dir_.Write("image.bin", SealedImage(2));
  std::optional<ControlLog> status, bar;
  script_.Then(
      "the camera is listed", [&] { return Shown() && EntryCount() == 1; },
      [&] {
        status.emplace(Item(IDC_STATUS));
        status->beforeChange = [&](HWND control) {
          statusShown_.try_emplace(TextOf(control), ClientPixelsOnScreen(control));
        };
        bar.emplace(Item(IDC_PROGRESS));
        bar->beforeChange = [&](HWND control) {
          const auto position = static_cast<int>(SendMessageW(control, PBM_GETPOS, 0, 0));
          barShown_.try_emplace(position, ClientPixelsOnScreen(control));
        };
        SetItemText(IDC_FILE_PATH, path);
        PressButton(Dialog(), IDC_FLASH);
        status.reset();
        bar.reset();
      });
  script_.Then(
      "a message box is open", [&] { return ModalOpen(); }, [&] { PressButton(Modal(), IDOK); });
  script_.Then(
      "the box is closed", [&] { return !ModalOpen(); }, [&] { Close(); });
  RunDialog();

  EXPECT_EQ(TextPixels(statusShown_.at(L"")), 0) << "before the run: no text, none seen";
  const ScreenPixels* previous = nullptr;
  for (const wchar_t* stage : kStagesShownInTheRun) {
    SCOPED_TRACE(Utf8FromWide(stage));
    ASSERT_TRUE(statusShown_.contains(stage));
    const ScreenPixels& shown = statusShown_.at(stage);
    EXPECT_GT(TextPixels(shown), 0) << "the stage's text is on the screen";
    if (previous != nullptr) {
      EXPECT_FALSE(shown == *previous) << "unlike the stage before";
    }
    previous = &shown;
  }

  EXPECT_EQ(FilledPercent(barShown_.at(0)), 0);
  std::vector<std::pair<int, int>> fills;  // position, fill seen; by position
  for (const auto& [position, pixels] : barShown_)
    if (position > 0 && position < 100) fills.emplace_back(position, FilledPercent(pixels));
  ASSERT_GE(fills.size(), 2u) << "the camera reported two percentages within the wait";
  for (std::size_t i = 0; i < fills.size(); ++i) {
    SCOPED_TRACE("at " + std::to_string(fills[i].first) + "%");
    EXPECT_NEAR(fills[i].second, fills[i].first, kOneSegmentPercent);
    if (i > 0) {
      EXPECT_GT(fills[i].second, fills[i - 1].second) << "the fill grows";
    }
  }
}

}  // namespace
}  // namespace corvane::testing
