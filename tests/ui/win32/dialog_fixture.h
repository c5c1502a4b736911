// SPDX-License-Identifier: Apache-2.0
#pragma once
// The real dialog, run modally by the dialog manager, over virtual cameras on
// the simulated bus and the virtual clock. A test writes its script first
// (what to do once the dialog is in the state each step needs), then runs
// the dialog until the script ends it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "modal_script.h"
#include "platform/wide_text.h"
#include "tests/flash/camera_rig.h"
#include "ui/resource_ids.h"
#include "ui/win32/updater_dialog.h"
#include "window_lookup.h"

namespace corvane::testing {

class Win32DialogTest : public ::testing::Test {
 protected:
  INT_PTR RunDialog() { return dialog_.DoModal(); }

  HWND Dialog() const { return dialog_.window(); }
  HWND Item(int id) const { return GetDlgItem(dialog_.window(), id); }
  bool Shown() const { return Dialog() != nullptr && IsWindowVisible(Dialog()); }
  // The message box or file dialog open over the dialog; null for none.
  HWND Modal() const { return OwnedDialog(Dialog()); }
  bool ModalOpen() const { return Modal() != nullptr; }

  std::wstring ItemText(int id) const { return TextOf(Item(id)); }
  void SetItemText(int id, const std::string& text) const {
    SetWindowTextW(Item(id), WideFromUtf8(text).c_str());
  }
  int EntryCount() const {
    return static_cast<int>(SendMessageW(Item(IDC_DEVICE_LIST), CB_GETCOUNT, 0, 0));
  }
  std::vector<std::wstring> Entries() const {
    std::vector<std::wstring> texts;
    for (int i = 0; i < EntryCount(); ++i) {
      std::wstring text(
          static_cast<std::size_t>(SendMessageW(Item(IDC_DEVICE_LIST), CB_GETLBTEXTLEN, i, 0)),
          L'\0');
      SendMessageW(Item(IDC_DEVICE_LIST), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      texts.push_back(text);
    }
    return texts;
  }
  void Close() const { PostMessageW(Dialog(), WM_CLOSE, 0, 0); }

  CameraRig rig_;
  UpdaterDialog dialog_;
  ModalScript script_;
};

}  // namespace corvane::testing
