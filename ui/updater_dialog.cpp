// SPDX-License-Identifier: Apache-2.0
#include "ui/updater_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "flash/flash_messages.h"
#include "flash/flash_request.h"
#include "flash/flash_update.h"
#include "link/driver_connection.h"
#include "ui/captioned_message_box.h"
#include "ui/device_list.h"
#include "ui/device_notification_event.h"
#include "ui/dialog_template.h"
#include "ui/image_file_dialog.h"
#include "ui/segmented_progress_bar.h"
#include "ui/template_layout.h"
#include "ui/thread_handoff.h"
#include "ui/updater_icon.h"
#include "wire/device_number_text.h"

namespace corvane {

namespace {

// Builds a dialog from a table of controls and lets a flash run read from it and report to it.
// Each control carries its number as a dynamic property under this key, and DialogItem finds it
// again by that number. Path and status pass between members and controls through UpdateData, one
// way per call. Camera notifications enter at Enqueue, wait in Qt's event queue and reach the
// device list through event() on the window's thread. The driver connection opens at the first
// show event, once the controls exist and the window is registered.
const char* const kControlIdProperty = "controlId";

// The parent owns the new widget, so nothing here deletes it. A new ControlClass value needs its
// own case, because the lines after the switch use the widget whatever its class.
QWidget* CreateControl(const ControlTemplate& control, QWidget* parent) {
  QWidget* widget = nullptr;
  switch (control.controlClass) {
    case ControlClass::ComboBox:
      widget = new QComboBox(parent);  // not editable: select-only
      break;
    case ControlClass::Static:
      widget = new QLabel(QString::fromUtf8(control.text), parent);
      break;
    case ControlClass::Edit: {
      auto* edit = new QLineEdit(QString::fromUtf8(control.text), parent);
      edit->setReadOnly(true);
      widget = edit;
      break;
    }
    case ControlClass::Button: {
      auto* button = new QPushButton(QString::fromUtf8(control.text), parent);
      // No default button: Enter presses a button only when it has the focus.
      button->setAutoDefault(false);
      button->setDefault(false);
      widget = button;
      break;
    }
    case ControlClass::Progress: {
      auto* progress = new SegmentedProgressBar(parent);
      progress->setRange(0, 100);
      progress->setValue(0);
      progress->setTextVisible(false);
      widget = progress;
      break;
    }
  }
  widget->setProperty(kControlIdProperty, control.id);
  // Labels and other controls without a tab stop refuse the focus altogether, by mouse as well as
  // by Tab.
  widget->setFocusPolicy(control.tabStop ? Qt::StrongFocus : Qt::NoFocus);
  return widget;
}

}  // namespace

UpdaterDialog::UpdaterDialog(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_hIcon(LoadUpdaterIcon()) {
  CreateControls();
  notificationWindow_ = notify::RegisterWindow(*this);
}

UpdaterDialog::~UpdaterDialog() {
  // No notification may be posted to this object once it is gone.
  notify::UnregisterWindow(notificationWindow_);
}

void UpdaterDialog::CreateControls() {
  const DialogTemplate& dialog = kUpdaterDialogTemplate;
  setWindowTitle(QString::fromUtf8(dialog.caption));
  // The font is set before the controls exist, so they inherit it from the dialog. Setting it can
  // raise a FontChange event at once; changeEvent then finds the last array slot still null and
  // places nothing.
  setFont(QFont(QString::fromUtf8(dialog.fontFamily), dialog.fontPoints));

  QWidget* previousTabStop = nullptr;
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    const ControlTemplate& control = dialog.controls[i];
    QWidget* widget = CreateControl(control, this);
    controls_[i] = widget;
    if (control.tabStop) {
      // Links each tab stop to the one before it: stops A, B and C give the pairs A-B and B-C.
      // Controls between them that are no tab stops do not break the chain.
      if (previousTabStop != nullptr) setTabOrder(previousTabStop, widget);
      previousTabStop = widget;
    }
  }
  PlaceControls(dialog, controls_, *this);

  // The message map's button handlers.
  connect(qobject_cast<QPushButton*>(DialogItem(IDC_BROWSE)), &QPushButton::clicked, this,
          &UpdaterDialog::OnBrowse);
  connect(qobject_cast<QPushButton*>(DialogItem(IDC_FLASH)), &QPushButton::clicked, this,
          &UpdaterDialog::OnFlash);
}

// Searches direct children only, which leaves out the widgets that a combo box keeps inside
// itself. A child without the property reads as number 0, so 0 is no usable control number.
QWidget* UpdaterDialog::DialogItem(int id) const {
  if (id == IDC_STATIC) return nullptr;
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->property(kControlIdProperty).toInt() == id) return child;
  }
  return nullptr;
}

bool UpdaterDialog::UpdateData(bool saveAndValidate) {
  DoDataExchange(saveAndValidate);
  return true;
}

// The first call attaches m_progress and m_deviceList; handlers that use them rely on OnInitDialog
// having made that call. Path and status are always moved together, so a caller that changes one
// member must hold the current text of the other before it writes both back.
void UpdaterDialog::DoDataExchange(bool saveAndValidate) {
  if (m_progress == nullptr) m_progress = qobject_cast<QProgressBar*>(DialogItem(IDC_PROGRESS));
  if (m_deviceList == nullptr) m_deviceList = qobject_cast<QComboBox*>(DialogItem(IDC_DEVICE_LIST));
  auto* filePath = qobject_cast<QLineEdit*>(DialogItem(IDC_FILE_PATH));
  auto* status = qobject_cast<QLabel*>(DialogItem(IDC_STATUS));
  if (saveAndValidate) {
    m_filePath = filePath->text();
    m_status = status->text();
  } else {
    filePath->setText(m_filePath);
    status->setText(m_status);
  }
}

// The exchange comes first because the focus call below and the device handlers need m_deviceList.
bool UpdaterDialog::OnInitDialog() {
  UpdateData(false);
  setWindowIcon(m_hIcon);
  OpenDriverConnection(notificationWindow_);
  // The first tab stop takes the focus, and shows it at once: Qt draws the
  // focus only after a key has moved it.
  m_deviceList->setFocus(Qt::OtherFocusReason);
  setAttribute(Qt::WA_KeyboardFocusChange);
  return true;
}

void UpdaterDialog::changeEvent(QEvent* event) {
  // Another font changes the dialog units, and what each text needs.
  if (event->type() == QEvent::FontChange && controls_.back() != nullptr)
    PlaceControls(kUpdaterDialogTemplate, controls_, *this);
  QDialog::changeEvent(event);
}

void UpdaterDialog::CenterInWorkArea() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  const QRect workArea = screen->availableGeometry();
  const QSize frame = frameGeometry().size();
  // Half of the spare space goes on each side, counted from the work area's own origin. With x =
  // 0, a width of 1920 and a frame of 420, the window moves to x = 750.
  move(workArea.x() + (workArea.width() - frame.width()) / 2,
       workArea.y() + (workArea.height() - frame.height()) / 2);
}

void UpdaterDialog::showEvent(QShowEvent* event) {
  // A window can be shown more than once, for example after being hidden. The flag keeps a later
  // show from opening the driver connection again or moving the window back to the centre.
  if (!initialised_) {
    initialised_ = true;
    OnInitDialog();
    CenterInWorkArea();
  }
  QDialog::showEvent(event);
}

// The connection is closed before reject() ends the modal loop. OnOK and Escape end the dialog
// without closing it.
void UpdaterDialog::OnClose() {
  CloseDriverConnection();
  reject();
}

void UpdaterDialog::closeEvent(QCloseEvent* event) {
  // Only the close command arrives here; ending the dialog by Enter or Escape
  // does not pass this way.
  OnClose();
  event->accept();
}

void UpdaterDialog::OnOK() {
  if (UpdateData(true)) accept();
}

void UpdaterDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on the number pad arrives with KeypadModifier set; masking it out makes both Enter keys
  // act alike. Enter with Shift, Ctrl or Alt goes on to QDialog.
  const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (enter && modifiers == Qt::NoModifier) {
    // Without a focused widget the cast gives null, and Enter ends the dialog through OnOK.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
      button->click();
    } else {
      OnOK();
    }
    return;
  }
  QDialog::keyPressEvent(event);  // Escape ends the dialog as cancelled
}

// May run on another thread, so it touches no widget. The hand-over must precede postEvent: from
// then on Qt owns the event, and the window's thread may already have handled and deleted it.
void UpdaterDialog::Enqueue(const notify::Message& message) {
  auto* event = new DeviceNotificationEvent(message);
  HandOverToOtherThread(event);
  QCoreApplication::postEvent(this, event);
}

bool UpdaterDialog::event(QEvent* event) {
  TakeOverFromOtherThread(event);
  if (event->type() == DeviceNotificationEvent::EventType()) {
    const notify::Message& message = static_cast<DeviceNotificationEvent*>(event)->message();
    if (message.message == notify::WM_DEVICE_ARRIVED) {
      OnDeviceArrived(message.wParam, message.lParam);
    } else if (message.message == notify::WM_DEVICE_REMOVED) {
      OnDeviceRemoved(message.wParam, message.lParam);
    }
    // Device events end here, even one whose message number matches neither case.
    return true;
  }
  return QDialog::event(event);
}

long UpdaterDialog::OnDeviceArrived(std::uintptr_t wParam, std::intptr_t) {
  const QString text = QString::fromStdString(DeviceNumberText(static_cast<std::uint32_t>(wParam)));
  const int index = AddSorted(*m_deviceList, text);
  // Only a camera that is alone in the list is selected for the user. If 7 arrives in an empty
  // list it is selected; if 12 follows, the count is 2 and the selection stays as it was.
  if (index >= 0 && m_deviceList->count() == 1) m_deviceList->setCurrentIndex(index);
  return 0;
}

long UpdaterDialog::OnDeviceRemoved(std::uintptr_t wParam, std::intptr_t) {
  const QString text = QString::fromStdString(DeviceNumberText(static_cast<std::uint32_t>(wParam)));
  // The entry equal to the number's text, never one that merely begins with
  // it: a camera that was never listed must not take another's entry along.
  const int index = FindExact(*m_deviceList, text);
  if (index < 0) return 0;
  // The selection is cleared before the entry goes, since QComboBox would otherwise move on to a
  // neighbour. With 3, 5 and 8 listed and 5 selected, removing 5 leaves nothing selected, so a
  // flash cannot slip to a camera that the user did not choose.
  if (index == m_deviceList->currentIndex()) m_deviceList->setCurrentIndex(-1);
  m_deviceList->removeItem(index);
  return 0;
}

// The first exchange picks up the shown status so that the last one writes it back unchanged.
// Cancelling also clears a path chosen earlier.
void UpdaterDialog::OnBrowse() {
  UpdateData(true);
  ImageFileDialog dialog(this);
  // Cancelled, or the dialog failed: no file.
  m_filePath = dialog.exec() == QDialog::Accepted ? dialog.ChosenPath() : QString();
  UpdateData(false);
}

// The run calls back into this object through FlashView, on the window's own thread.
void UpdaterDialog::OnFlash() {
  RunFlashUpdate(*this);
}

// Reads the controls afresh, so the request matches what the window shows. encodeName gives the
// path in the encoding the system uses for file names; with no camera selected, the device text is
// empty.
RequestOrFailure UpdaterDialog::ReadRequest() {
  UpdateData(true);
  return RequestFromControls(QFile::encodeName(m_filePath).toStdString(),
                             m_deviceList->currentText().toStdString());
}

void UpdaterDialog::ShowStage(FlashStage stage) {
  m_status = QString::fromUtf8(StageText(stage));
  UpdateData(false);
  // The run keeps the thread busy: paint now, not when the loop runs again.
  repaint();
}

void UpdaterDialog::ClearStatus() {
  m_status.clear();
  UpdateData(false);
}

void UpdaterDialog::SetProgress(FlashProgress progress) {
  // Within the range already (flash_progress.h): QProgressBar would ignore
  // a value beyond it instead of clamping as the classic control does.
  m_progress->setValue(progress.percent);
  repaint();
}

void UpdaterDialog::ShowFailure(FlashFailure, const std::string& message) {
  ShowMessage(QString::fromStdString(message), QCoreApplication::applicationName());
}

void UpdaterDialog::ShowSuccess(const std::string& text, const std::string& caption) {
  ShowMessage(QString::fromStdString(text), QString::fromStdString(caption));
}

// exec() runs an event loop of its own, so waiting device notifications are delivered while the
// box is open and the device list may change behind it.
void UpdaterDialog::ShowMessage(const QString& text, const QString& caption) {
  CaptionedMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, this);
  box.exec();
}

}  // namespace corvane
