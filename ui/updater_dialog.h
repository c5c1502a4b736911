// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window: the device list, the image file path, the Browse and
// Flash buttons, the status line and the progress bar. It shows the flash
// run, and keeps the device list in step with the camera link's posted
// notifications.
#include <QDialog>
#include <QIcon>
#include <QString>
#include <array>
#include <cstdint>

#include "flash/flash_view.h"
#include "platform/notify.h"
#include "ui/dialog_template.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace corvane {

class UpdaterDialog : public QDialog, public FlashView, private notify::Receiver {
  Q_OBJECT

 public:
  explicit UpdaterDialog(QWidget* parent = nullptr);
  ~UpdaterDialog() override;

  // false: the members are shown in the controls; true: the controls' texts
  // are read into the members.
  bool UpdateData(bool saveAndValidate);

  // Runs once, as the window is first shown.
  bool OnInitDialog();
  // The close command (close box, Alt+F4, the window menu).
  void OnClose();
  void OnBrowse();
  void OnFlash();
  long OnDeviceArrived(std::uintptr_t wParam, std::intptr_t lParam);
  long OnDeviceRemoved(std::uintptr_t wParam, std::intptr_t lParam);

  // The control with that number; null for none (or IDC_STATIC's several).
  QWidget* DialogItem(int id) const;

  // Where the camera link posts its notifications for this window.
  notify::WindowHandle notificationWindow() const { return notificationWindow_; }

  // FlashView, for the flash run that OnFlash starts.
  RequestOrFailure ReadRequest() override;
  void ShowStage(FlashStage stage) override;
  void ClearStatus() override;
  void SetProgress(FlashProgress progress) override;
  void ShowFailure(FlashFailure failure, const std::string& message) override;
  void ShowSuccess(const std::string& text, const std::string& caption) override;

  // Attached to their controls by the first data exchange.
  QProgressBar* m_progress = nullptr;
  QComboBox* m_deviceList = nullptr;
  QString m_filePath;
  QString m_status;
  QIcon m_hIcon;

 protected:
  void DoDataExchange(bool saveAndValidate);
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Enqueue(const notify::Message& message) override;
  void CreateControls();
  void CenterInWorkArea();
  void OnOK();
  void ShowMessage(const QString& text, const QString& caption);

  // The template's controls, in its order.
  std::array<QWidget*, kUpdaterDialogTemplate.controls.size()> controls_{};
  notify::WindowHandle notificationWindow_ = 0;
  bool initialised_ = false;
};

}  // namespace corvane
