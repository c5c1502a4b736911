// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window on Windows: dialog template IDD_UPDATER_DIALOG itself, run
// by the dialog manager. It shows the flash run, and keeps the device list in
// step with the camera link's notifications, which the kit's thread posts to
// it as window messages.
#include <windows.h>

#include <string>

#include "flash/flash_view.h"
#include "platform/notify.h"

namespace corvane {

class UpdaterDialog : public FlashView, private notify::Receiver {
 public:
  UpdaterDialog();
  ~UpdaterDialog() override;
  UpdaterDialog(const UpdaterDialog&) = delete;
  UpdaterDialog& operator=(const UpdaterDialog&) = delete;

  // Creates the window from the template, with no owner, and runs it until
  // it ends: IDOK or IDCANCEL, or -1 when it could not be created.
  INT_PTR DoModal();
  // The running dialog's window; null before and after.
  HWND window() const { return window_; }

  // false: the members are shown in the controls; true: the controls' texts
  // are read into the members.
  bool UpdateData(bool saveAndValidate);

  BOOL OnInitDialog();
  // Paints the icon itself while the window is minimised; false otherwise,
  // leaving the painting to the dialog manager.
  bool OnPaint();
  HCURSOR OnQueryDragIcon() const;
  // The close command (close box, Alt+F4, the window menu).
  void OnClose();
  void OnBrowse();
  void OnFlash();
  LRESULT OnDeviceArrived(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeviceRemoved(WPARAM wParam, LPARAM lParam);

  // FlashView, for the flash run that OnFlash starts.
  RequestOrFailure ReadRequest() override;
  void ShowStage(FlashStage stage) override;
  void ClearStatus() override;
  void SetProgress(FlashProgress progress) override;
  void ShowFailure(FlashFailure failure, const std::string& message) override;
  void ShowSuccess(const std::string& text, const std::string& caption) override;

  // Attached to their controls by the first data exchange.
  HWND m_progress = nullptr;
  HWND m_deviceList = nullptr;
  std::wstring m_filePath;
  std::wstring m_status;
  HICON m_hIcon = nullptr;

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // True when the message was handled; `result` is then the dialog
  // procedure's answer.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);
  bool HandleCommand(WPARAM wParam);
  void DoDataExchange(bool saveAndValidate);
  void OnOK();
  void OnDestroy();
  void CenterInWorkArea();
  void RedrawNow();
  void ShowMessage(const std::wstring& text, const std::wstring& caption);
  // Called on the kit's thread: posts, never sends.
  void Enqueue(const notify::Message& message) override;

  HWND window_ = nullptr;
  // From Flash until the run's last message box is closed.
  bool runInProgress_ = false;
  notify::WindowHandle notificationWindow_ = 0;
};

}  // namespace corvane
