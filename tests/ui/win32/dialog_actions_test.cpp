// SPDX-License-Identifier: Apache-2.0
// The dialog driven through its controls: the buttons pressed with
// BM_CLICK, the file dialog, the device list kept in step by the kit's
// thread, and flash runs onto virtual cameras with their message boxes.
#include <windows.h>

#include <commctrl.h>

#include <map>

#include "control_log.h"
#include "dialog_fixture.h"
#include "link/driver_connection.h"
#include "tests/flash/temp_dir.h"
#include "ui/win32/application_name.h"

namespace corvane::testing {
namespace {

class Win32DialogActions : public Win32DialogTest {
 protected:
  // Once the box is open: notes it, presses its OK button.
  void ThenAcceptMessage(MessageBoxContent& seen, std::wstring* statusWhileOpen = nullptr) {
    // Only queues a step; it runs later, inside RunDialog. Both targets are written then, so they
    // must outlive that call.
    script_.Then(
        "a message box is open", [&] { return ModalOpen(); },
        [this, &seen, statusWhileOpen] {
          seen = ReadMessageBox(Modal());
          // Read before OK is pressed, since closing the box lets the run go on and clear the
          // status line.
          if (statusWhileOpen != nullptr) *statusWhileOpen = ItemText(IDC_STATUS);
          PressButton(Modal(), IDOK);
        });
  }
  void ThenClose() {
    // Waits until no box is left over the dialog, then posts WM_CLOSE, which ends RunDialog.
    script_.Then(
        "the boxes are closed", [&] { return !ModalOpen(); }, [&] { Close(); });
  }
  bool Listed(int count) const { return EntryCount() == count; }

  TempDir dir_;
};

void ExpectPlainBox(const MessageBoxContent& box, const std::wstring& caption,
                    const std::wstring& text, HWND owner) {
  EXPECT_EQ(box.caption, caption);
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.buttons, std::vector<std::wstring>{L"OK"}) << "only an OK button";
  EXPECT_FALSE(box.hasIcon);
  EXPECT_EQ(box.owner, owner) << "owned by the dialog";
}

// Runs that end before the camera is changed, each with its message.
struct RefusedRun {
  const char* name;
  bool chooseFile;
  int cameraFamily;  // -1: no camera
  // The family the image is sealed for. It matters only when a file is chosen and a camera is
  // present; the other cases stop earlier.
  std::int32_t imageFamily;
  const wchar_t* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const RefusedRun& run, std::ostream* out) {
  *out << run.name;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Win32DialogRefusal : public Win32DialogActions,
                           public ::testing::WithParamInterface<RefusedRun> {};

TEST_P(Win32DialogRefusal, ShowsItsMessageCaptionedWithTheApplicationsName) {
  const RefusedRun& run = GetParam();
  if (run.cameraFamily >= 0) rig_.Plug(sim::SettingsForFamily(run.cameraFamily, 42));
  const std::string path = dir_.Write("image.bin", SealedImage(run.imageFamily));
  MessageBoxContent seen;
  HWND dialog = nullptr;
  // The comparison doubles as the expected entry count: family 0 gives true, so one entry is
  // awaited, and -1 gives false, so none. Family 0 is a real camera, which is why absence is
  // marked by a negative number.
  script_.Then(
      "the cameras are listed", [&] { return Shown() && Listed(run.cameraFamily >= 0); },
      [&] {
        dialog = Dialog();
        // The image is written in every case; only entering its path here makes it the chosen
        // file.
        if (run.chooseFile) SetItemText(IDC_FILE_PATH, path);
        PressButton(Dialog(), IDC_FLASH);
      });
  // This step runs while the one before it is still inside PressButton, because the press does not
  // return until the box has been closed.
  ThenAcceptMessage(seen);
  ThenClose();
  RunDialog();
  ExpectPlainBox(seen, ApplicationName(), run.message, dialog);
  EXPECT_EQ(ApplicationName(), L"corvane_ui_win32_tests") << "the executable's name";
}

// The first two cases differ only in the camera and expect the same message, which fixes the order
// of the checks: file first, then device. The last has both but pairs a camera of family 0 with an
// image of family 2.
INSTANTIATE_TEST_SUITE_P(
    Runs, Win32DialogRefusal,
    ::testing::Values(RefusedRun{"NoFileNoCamera", false, -1, 2, L"No source file selected!"},
                      RefusedRun{"NoFileButACamera", false, 2, 2, L"No source file selected!"},
                      RefusedRun{"AFileButNoCamera", true, -1, 2, L"No device selected!"},
                      RefusedRun{"WrongFamily", true, 0, 2,
                                 L"Binary file is incompatible with this type of camera!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Win32DialogActions, FlashRunShowsEveryStageAndEndsClean) {
  auto camera = rig_.Plug(sim::SettingsForFamily(2, 42));
  const std::vector<std::uint8_t> image = SealedImage(2);
  const std::string path = dir_.Write("image.bin", image);
  // A log needs the control's handle, which exists only once the dialog is up, so the logs are
  // created inside the first step and read after the dialog has ended.
  std::optional<ControlLog> status, bar;
  MessageBoxContent seen;
  std::wstring statusWhileOpen;
  HWND dialog = nullptr;
  script_.Then(
      "the camera is listed", [&] { return Shown() && Listed(1); },
      [&] {
        dialog = Dialog();
        EXPECT_EQ(ItemText(IDC_DEVICE_LIST), L"42") << "the first camera is selected";
        // Both logs are in place before the button is pressed, so the run's first text and first
        // position are caught too.
        status.emplace(Item(IDC_STATUS));
        bar.emplace(Item(IDC_PROGRESS));
        SetItemText(IDC_FILE_PATH, path);
        PressButton(Dialog(), IDC_FLASH);  // returns once the run is over
        EXPECT_EQ(ItemText(IDC_STATUS), L"");
        EXPECT_EQ(SendMessageW(Item(IDC_PROGRESS), PBM_GETPOS, 0, 0), 0);
      });
  ThenAcceptMessage(seen, &statusWhileOpen);
  ThenClose();
  RunDialog();
  ExpectPlainBox(seen, L"Process completed", L"Flash update succeeded", dialog);
  EXPECT_EQ(statusWhileOpen, L"Verification succeeded!");
  // These are the texts sent to the control, not those painted, so the list ends with the empty
  // text that clears the line after the box is closed.
  EXPECT_EQ(status->texts,
            (std::vector<std::wstring>{L"Opening file", L"Reading data from file", L"Checking data",
                                       L"Contacting camera", L"Downloading data to device",
                                       L"Please stand by, device is programming it's flash",
                                       L"Verifying flash data", L"Verification succeeded!", L""}));
  ASSERT_FALSE(bar->positions.empty());
  EXPECT_EQ(*std::max_element(bar->positions.begin(), bar->positions.end()), 100);
  EXPECT_EQ(bar->positions.back(), 0);
  EXPECT_EQ(camera->Flash(static_cast<std::uint32_t>(image.size())), image);
}

TEST_F(Win32DialogActions, EnterOnTheFocusedFlashButtonPressesIt) {
  MessageBoxContent seen;
  script_.Then(
      "the dialog is shown", [&] { return Shown(); },
      [&] {
        // WM_NEXTDLGCTL moves the focus the dialog manager's way, which also updates the default
        // button; a bare SetFocus would not.
        SendMessageW(Dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_FLASH)), TRUE);
        // Posted, not sent, so that the key passes through the modal loop, where the dialog
        // manager turns Enter into a button press.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
      });
  ThenAcceptMessage(seen);
  ThenClose();
  EXPECT_EQ(RunDialog(), IDCANCEL) << "Enter pressed the button; it did not end the dialog";
  EXPECT_EQ(seen.text, L"No source file selected!");
}

// What the file dialog shows as it opens, and what it is given.
struct FileDialogState {
  std::wstring name, filter;
  int filters = 0;
  HWND owner = nullptr;
};

constexpr int kFileNameField = 0x47C;  // cmb13 of the Explorer-style dialog
constexpr int kFilterList = 0x470;     // cmb1

FileDialogState ReadFileDialog(HWND fileDialog) {
  FileDialogState state;
  state.name = TextOf(GetDlgItem(fileDialog, kFileNameField));
  state.filter = TextOf(GetDlgItem(fileDialog, kFilterList));
  // Counts the entries of the filter list, while the text above is only the selected one.
  state.filters = static_cast<int>(SendDlgItemMessageW(fileDialog, kFilterList, CB_GETCOUNT, 0, 0));
  state.owner = GetWindow(fileDialog, GW_OWNER);
  return state;
}

class Win32DialogBrowse : public Win32DialogActions {
 protected:
  // Presses Browse; once the file dialog is open, notes it, types `name`
  // and confirms (or cancels for an empty name).
  void ThenBrowse(std::wstring name, FileDialogState* opened = nullptr) {
    // Also waits for an earlier file dialog to be gone, so several of these can be queued one
    // after another.
    script_.Then(
        "Browse can be pressed", [&] { return Shown() && !ModalOpen(); },
        [&] { PressButton(Dialog(), IDC_BROWSE); });
    // The name is captured by copy because the step outlives this call; `opened` is a pointer, so
    // its target must last until RunDialog returns.
    script_.Then(
        "the file dialog is open", [&] { return ModalOpen(); },
        [this, name, opened] {
          if (opened != nullptr) *opened = ReadFileDialog(Modal());
          if (name.empty()) {
            PressButton(Modal(), IDCANCEL);
            return;
          }
          // The tests pass full paths, so the folder the file dialog happens to open in does not
          // matter.
          SetWindowTextW(GetDlgItem(Modal(), kFileNameField), name.c_str());
          PressButton(Modal(), IDOK);
        });
  }
  void ThenNote(std::vector<std::wstring>& paths) {
    script_.Then(
        "the file dialog is closed", [&] { return !ModalOpen(); },
        [&] { paths.push_back(ItemText(IDC_FILE_PATH)); });
  }
  std::wstring WidePath(const std::string& name) const { return WideFromUtf8(dir_.File(name)); }
};

TEST_F(Win32DialogBrowse, OpensWithTheInitialNameAndTheBinaryFilter) {
  FileDialogState opened;
  HWND dialog = nullptr;
  // The handle is kept in a step of its own because it does not exist before RunDialog and is
  // needed after it for the owner check.
  script_.Then(
      "the dialog is shown", [&] { return Shown(); }, [&] { dialog = Dialog(); });
  ThenBrowse(L"", &opened);
  ThenClose();
  RunDialog();
  EXPECT_EQ(opened.name, L"Flash");
  EXPECT_EQ(opened.filter, L"Binary Flash File (*.bin)");
  EXPECT_EQ(opened.filters, 2);
  EXPECT_EQ(opened.owner, dialog);
}

TEST_F(Win32DialogBrowse, ChosenFullPathIsShownAndACancelEmptiesIt) {
  dir_.Write("image.bin", SealedImage(2));
  dir_.Write("other.bin", SealedImage(1));
  std::vector<std::wstring> paths;
  ThenBrowse(WidePath("image.bin"));
  ThenNote(paths);
  ThenBrowse(WidePath("other.bin"));
  ThenNote(paths);
  // Cancels while other.bin is still shown. The noted paths are therefore image.bin, other.bin and
  // an empty text: a cancel does not keep the earlier choice.
  ThenBrowse(L"");
  ThenNote(paths);
  ThenClose();
  RunDialog();
  EXPECT_EQ(paths, (std::vector<std::wstring>{WidePath("image.bin"), WidePath("other.bin"), L""}));
  EXPECT_EQ(dialog_.m_filePath, L"");
}

// Each step changes the list by one entry and the next waits for the new count, which runs 1, 2,
// 3, 2, 3, 4, 3. The numbers are chosen so that text order differs from numeric order: 1000 comes
// before 20, and 20 before 3.
TEST_F(Win32DialogActions, DeviceListFollowsArrivalsAndRemovals) {
  std::map<std::uint32_t, kit::BusDeviceId> plugged;
  auto plug = [&](std::uint32_t number) {
    kit::BusDeviceId device = 0;
    rig_.Plug(sim::SettingsForFamily(2, number), &device);
    plugged[number] = device;
  };
  std::vector<std::vector<std::wstring>> seen;
  std::vector<std::wstring> selected;
  // Notes the entries and the selection together. The combo box's own text is the selected entry,
  // or empty when nothing is selected.
  auto note = [&] {
    seen.push_back(Entries());
    selected.push_back(ItemText(IDC_DEVICE_LIST));
  };
  script_.Then(
      "the dialog is shown", [&] { return Shown(); }, [&] { plug(20); });
  script_.Then(
      "20 is listed", [&] { return Listed(1); }, [&] { plug(1000); });
  script_.Then(
      "1000 is listed", [&] { return Listed(2); }, [&] { plug(3); });
  script_.Then(
      "3 is listed", [&] { return Listed(3); },
      [&] {
        note();
        rig_.bus.Unplug(plugged[20]);
      });
  script_.Then(
      "20 is gone", [&] { return Listed(2); },
      [&] {
        note();
        plug(12);
      });
  // Nothing is selected when 12 and then 123 arrive. The last note still finds an empty selection,
  // so an arrival into a list that has entries does not select itself.
  script_.Then(
      "12 is listed", [&] { return Listed(3); }, [&] { plug(123); });
  script_.Then(
      "123 is listed", [&] { return Listed(4); }, [&] { rig_.bus.Unplug(plugged[12]); });
  script_.Then(
      "12 is gone", [&] { return Listed(3); },
      [&] {
        note();
        Close();
      });
  RunDialog();
  EXPECT_EQ(seen, (std::vector<std::vector<std::wstring>>{
                      {L"1000", L"20", L"3"}, {L"1000", L"3"}, {L"1000", L"123", L"3"}}));
  EXPECT_EQ(selected, (std::vector<std::wstring>{L"20", L"", L""}))
      << "the first camera is selected; its removal leaves no selection";
}

}  // namespace
}  // namespace corvane::testing
