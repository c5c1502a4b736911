// SPDX-License-Identifier: Apache-2.0
// The dialog while a flash run holds its thread: the programming wait
// still paints, and what the user does meanwhile neither starts a second
// run nor ends the window.
#include <windows.h>

#include <commctrl.h>

#include "control_log.h"
#include "dialog_fixture.h"
#include "pause_hook.h"
#include "tests/flash/temp_dir.h"

namespace corvane::testing {
namespace {

const std::wstring kProgrammingText = L"Please stand by, device is programming it's flash";

class Win32DialogBusy : public Win32DialogTest {
 protected:
  // Once the camera is listed: the status line and the bar logged, a run
  // started; it returns once the run is over, its box accepted.
  void ThenFlash() {
    // The three steps overlap: the press below returns only when the run is over, so the step that
    // accepts the box runs inside this one.
    script_.Then(
        "the camera is listed", [&] { return Shown() && EntryCount() == 1; },
        [&] {
          status_.emplace(Item(IDC_STATUS));
          bar_.emplace(Item(IDC_PROGRESS));
          SetItemText(IDC_FILE_PATH, path_);
          PressButton(Dialog(), IDC_FLASH);
          // Set only after the press has returned, so it serves both as the result and as the sign
          // that the run is over. It reads false if the window went away meanwhile.
          shownAfterRun_ = Shown();
        });
    script_.Then(
        "a message box is open", [&] { return ModalOpen(); },
        [&] {
          box_ = ReadMessageBox(Modal());
          PressButton(Modal(), IDOK);
        });
    // A closed box alone is not enough, since the run still has to return to the first step;
    // closing then could be mistaken for a window ended by the run.
    script_.Then(
        "the run is over", [&] { return !ModalOpen() && shownAfterRun_.has_value(); },
        [&] { Close(); });
  }
  bool Programming() const { return ItemText(IDC_STATUS) == kProgrammingText; }

  TempDir dir_;
  // Members are initialised in declaration order after the base class, so the rig exists before
  // the camera is plugged in and the directory before the image is written.
  std::shared_ptr<sim::VirtualCamera> camera_ = rig_.Plug(sim::SettingsForFamily(2, 42));
  std::string path_ = dir_.Write("image.bin", SealedImage(2));
  std::optional<ControlLog> status_, bar_;
  std::optional<bool> shownAfterRun_;
  MessageBoxContent box_;
};

TEST_F(Win32DialogBusy, WhatIsUncoveredDuringTheProgrammingWaitIsPaintedInIt) {
  int paintsBefore = 0;
  std::optional<bool> paintedBeforeTheBarMoved;
  PauseHook hook([&] { return Programming(); },
                 [&] {
                   // Takes the paint count, marks the status line as needing a paint, and compares
                   // at the bar's next position. If 6 paints were counted here, 7 or more must be
                   // counted by then. Invalidating draws nothing by itself: WM_PAINT has to be
                   // dispatched while the run is still waiting.
                   paintsBefore = status_->paints;
                   InvalidateRect(Item(IDC_STATUS), nullptr, TRUE);
                   bar_->beforeChange = [&](HWND) {
                     // Only the first move counts; later ones would also see paints made
                     // afterwards.
                     if (!paintedBeforeTheBarMoved)
                       paintedBeforeTheBarMoved = status_->paints > paintsBefore;
                   };
                 });
  ThenFlash();
  RunDialog();
  ASSERT_TRUE(hook.acted()) << "the run reached the programming wait";
  // An empty optional does not equal true, so the test also fails if the bar never moved after the
  // hook acted.
  EXPECT_EQ(paintedBeforeTheBarMoved, true) << "painted while the run waited, not after";
  EXPECT_EQ(box_.text, L"Flash update succeeded");
}

// Input that arrives while the camera programs, posted as the user's would be.
struct InputDuringRun {
  const char* name;
  int control;  // 0: the message goes to the dialog itself
  UINT message;
  WPARAM wParam;
};

void PrintTo(const InputDuringRun& input, std::ostream* out) {
  *out << input.name;
}

class Win32DialogInputDuringRun : public Win32DialogBusy,
                                  public ::testing::WithParamInterface<InputDuringRun> {};

TEST_P(Win32DialogInputDuringRun, StartsNothingAndTheWindowStays) {
  const InputDuringRun& input = GetParam();
  PauseHook hook([&] { return Programming(); },
                 [&] {
                   HWND target = input.control == 0 ? Dialog() : Item(input.control);
                   // Posting leaves the input in the thread's queue, as real input would be,
                   // instead of handling it inside the hook.
                   PostMessageW(target, input.message, input.wParam, 0);
                 });
  ThenFlash();
  RunDialog();
  ASSERT_TRUE(hook.acted()) << "the run reached the programming wait";
  EXPECT_EQ(shownAfterRun_, true) << "the window did not end during the run";
  EXPECT_EQ(box_.text, L"Flash update succeeded") << "the first box is the run's own";
  // A second run would add its stages after the closing empty text, so the exact list rules one
  // out.
  EXPECT_EQ(status_->texts,
            (std::vector<std::wstring>{L"Opening file", L"Reading data from file", L"Checking data",
                                       L"Contacting camera", L"Downloading data to device",
                                       kProgrammingText, L"Verifying flash data",
                                       L"Verification succeeded!", L""}))
      << "one run";
}

// Escape is given as the WM_COMMAND with IDCANCEL that the dialog manager makes of the key, so it
// goes to the dialog itself, as WM_CLOSE does.
INSTANTIATE_TEST_SUITE_P(Inputs, Win32DialogInputDuringRun,
                         ::testing::Values(InputDuringRun{"FlashClicked", IDC_FLASH, BM_CLICK, 0},
                                           InputDuringRun{"BrowseClicked", IDC_BROWSE, BM_CLICK, 0},
                                           InputDuringRun{"Close", 0, WM_CLOSE, 0},
                                           InputDuringRun{"Escape", 0, WM_COMMAND, IDCANCEL}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::testing
