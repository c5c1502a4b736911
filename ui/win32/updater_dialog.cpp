// SPDX-License-Identifier: Apache-2.0
#include "ui/win32/updater_dialog.h"

#include <commctrl.h>

#include <vector>

#include "flash/flash_messages.h"
#include "flash/flash_request.h"
#include "flash/flash_update.h"
#include "link/driver_connection.h"
#include "platform/wide_text.h"
#include "ui/resource_ids.h"
#include "ui/win32/application_name.h"
#include "ui/win32/image_file_choice.h"
#include "ui/win32/paint_waiting_windows.h"
#include "ui/win32/painting_clock.h"
#include "wire/device_number_text.h"

namespace corvane {

namespace {

// Runs a dialog from a resource template and lets a flash run read from it and report to it. The
// static DialogProc finds the object through a pointer stored in the window, and Handle passes
// each message to its handler. Path and status pass between members and controls through
// UpdateData. Camera notifications are posted by Enqueue and come back through the message queue,
// so the device list changes only on the window's thread. The window is registered for them from
// OnInitDialog until OnDestroy, while there is a handle to post to.
std::wstring WindowText(HWND window) {
  // One more character for the closing zero: "Flash" has length 5 and needs 6. The reported length
  // may exceed the real one, so the string is built from the count that GetWindowTextW returns.
  std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1);
  const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  return std::wstring(text.data(), static_cast<std::size_t>(length));
}

// Arrival and removal both form the entry's text here, so a removal looks for exactly the text
// that the arrival added.
std::wstring DeviceEntryText(WPARAM deviceNumber) {
  return WideFromUtf8(DeviceNumberText(static_cast<std::uint32_t>(deviceNumber)));
}

std::wstring Wide(std::string_view text) {
  return WideFromUtf8(std::string(text));
}

}  // namespace

// LoadIconW returns a shared icon, which must not be destroyed; the destructor therefore leaves it
// alone.
UpdaterDialog::UpdaterDialog()
    : m_hIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_UPDATER))) {}

UpdaterDialog::~UpdaterDialog() {
  // No notification may be posted to this object once it is gone.
  if (notificationWindow_ != 0) notify::UnregisterWindow(notificationWindow_);
}

INT_PTR UpdaterDialog::DoModal() {
  // The progress bar's window class comes from the common controls.
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_PROGRESS_CLASS;
  InitCommonControlsEx(&controls);
  // The object's address travels as the last argument and comes back as lParam of WM_INITDIALOG.
  // The call returns only when the dialog has ended.
  const INT_PTR result =
      DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_UPDATER_DIALOG), nullptr,
                      &UpdaterDialog::DialogProc, reinterpret_cast<LPARAM>(this));
  window_ = nullptr;
  return result;
}

INT_PTR CALLBACK UpdaterDialog::DialogProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<UpdaterDialog*>(lParam);
    // Stored before Handle runs, so that this message and those after it find the object. Messages
    // that come before WM_INITDIALOG, such as WM_SETFONT, find null and are left to the dialog
    // manager.
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    dialog->window_ = window;
  }
  auto* dialog = reinterpret_cast<UpdaterDialog*>(GetWindowLongPtrW(window, DWLP_USER));
  INT_PTR result = FALSE;
  if (dialog == nullptr || !dialog->Handle(message, wParam, lParam, result)) return FALSE;
  return result;
}

// The dialog's message map.
bool UpdaterDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  switch (message) {
    case WM_INITDIALOG:
      result = OnInitDialog();
      return true;
    case WM_PAINT:
      return OnPaint();
    case WM_QUERYDRAGICON:
      result = reinterpret_cast<INT_PTR>(OnQueryDragIcon());
      return true;
    case WM_CLOSE:
      if (runInProgress_) {
        result = TRUE;  // not while a camera is being written
        return true;
      }
      OnClose();
      return false;  // the dialog manager turns it into IDCANCEL
    case WM_COMMAND:
      return HandleCommand(wParam);
    case WM_DESTROY:
      OnDestroy();
      return false;
    case notify::WM_DEVICE_ARRIVED:
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, OnDeviceArrived(wParam, lParam));
      result = TRUE;
      return true;
    case notify::WM_DEVICE_REMOVED:
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, OnDeviceRemoved(wParam, lParam));
      result = TRUE;
      return true;
    default:
      return false;
  }
}

bool UpdaterDialog::HandleCommand(WPARAM wParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Input that reaches the window during a run (its message boxes deliver
  // what was queued) neither starts another run nor ends the window.
  if (runInProgress_ && (id == IDC_BROWSE || id == IDC_FLASH || id == IDOK || id == IDCANCEL))
    return true;
  if (id == IDC_BROWSE && code == BN_CLICKED) {
    OnBrowse();
  } else if (id == IDC_FLASH && code == BN_CLICKED) {
    OnFlash();
  } else if (id == IDOK) {
    OnOK();
  } else if (id == IDCANCEL) {
    EndDialog(window_, IDCANCEL);
  } else {
    return false;
  }
  return true;
}

bool UpdaterDialog::UpdateData(bool saveAndValidate) {
  DoDataExchange(saveAndValidate);
  return true;
}

// The first call, made by OnInitDialog, looks up the two handles that the device and progress
// handlers use. Writing sets both texts, so a stale member would replace what its control shows.
void UpdaterDialog::DoDataExchange(bool saveAndValidate) {
  if (m_progress == nullptr) m_progress = GetDlgItem(window_, IDC_PROGRESS);
  if (m_deviceList == nullptr) m_deviceList = GetDlgItem(window_, IDC_DEVICE_LIST);
  if (saveAndValidate) {
    m_filePath = WindowText(GetDlgItem(window_, IDC_FILE_PATH));
    m_status = WindowText(GetDlgItem(window_, IDC_STATUS));
  } else {
    SetDlgItemTextW(window_, IDC_FILE_PATH, m_filePath.c_str());
    SetDlgItemTextW(window_, IDC_STATUS, m_status.c_str());
  }
}

BOOL UpdaterDialog::OnInitDialog() {
  UpdateData(false);
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  // Registered here and not in the constructor, because Enqueue needs window_. It must precede
  // OpenDriverConnection, which is given the handle.
  notificationWindow_ = notify::RegisterWindow(*this);
  OpenDriverConnection(notificationWindow_);
  // The template's position is 0, 0 without any centring style: the window
  // is centred before it is first shown.
  CenterInWorkArea();
  return TRUE;  // the focus goes to the first tab stop, the device list
}

void UpdaterDialog::CenterInWorkArea() {
  RECT workArea{};
  // The monitor the window is on, or the primary one if it is on none. If its data cannot be read,
  // the system's primary work area serves; failing that too, the window stays where the template
  // put it.
  const HMONITOR monitor = MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    workArea = info.rcWork;
  } else if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0)) {
    return;
  }
  RECT frame{};
  GetWindowRect(window_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // The work area's left edge is added because it need not be 0. On a second monitor from 1920 to
  // 3840, a window 500 wide goes to 1920 + (1920 - 500) / 2 = 2630.
  SetWindowPos(window_, nullptr, workArea.left + (workArea.right - workArea.left - width) / 2,
               workArea.top + (workArea.bottom - workArea.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool UpdaterDialog::OnPaint() {
  // Tested before BeginPaint, which would mark the window as painted and leave the dialog manager
  // nothing to draw.
  if (!IsIconic(window_)) return false;
  PAINTSTRUCT paint{};
  const HDC context = BeginPaint(window_, &paint);
  SendMessageW(window_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(context), 0);
  const int iconWidth = GetSystemMetrics(SM_CXICON);
  const int iconHeight = GetSystemMetrics(SM_CYICON);
  RECT client{};
  GetClientRect(window_, &client);
  // The added 1 rounds an odd remainder up: a client width of 37 and an icon of 32 give (37 - 32 +
  // 1) / 2 = 3.
  DrawIcon(context, (client.right - client.left - iconWidth + 1) / 2,
           (client.bottom - client.top - iconHeight + 1) / 2, m_hIcon);
  EndPaint(window_, &paint);
  return true;
}

HCURSOR UpdaterDialog::OnQueryDragIcon() const {
  return static_cast<HCURSOR>(m_hIcon);
}

// Does not end the dialog itself; that follows through IDCANCEL in HandleCommand.
void UpdaterDialog::OnClose() {
  CloseDriverConnection();
}

void UpdaterDialog::OnOK() {
  if (UpdateData(true)) EndDialog(window_, IDOK);
}

void UpdaterDialog::OnDestroy() {
  // The kit's thread must not post to a window that is going away.
  if (notificationWindow_ != 0) notify::UnregisterWindow(notificationWindow_);
  // Zero marks the window as unregistered, so the destructor does not unregister it a second time.
  notificationWindow_ = 0;
}

// Posting returns at once. Sending would hold the calling thread until the window's thread
// answered, which a flash run may keep busy for long.
void UpdaterDialog::Enqueue(const notify::Message& message) {
  PostMessageW(window_, message.message, message.wParam, message.lParam);
}

LRESULT UpdaterDialog::OnDeviceArrived(WPARAM wParam, LPARAM) {
  const std::wstring text = DeviceEntryText(wParam);
  const LRESULT index =
      SendMessageW(m_deviceList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  // CB_ERR and CB_ERRSPACE are both negative, so a failed addition selects nothing. A camera alone
  // in the list is selected; later arrivals leave the user's choice as it is.
  if (index >= 0 && SendMessageW(m_deviceList, CB_GETCOUNT, 0, 0) == 1)
    SendMessageW(m_deviceList, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return 0;
}

LRESULT UpdaterDialog::OnDeviceRemoved(WPARAM wParam, LPARAM) {
  const std::wstring text = DeviceEntryText(wParam);
  // The entry equal to the number's text, never one that merely begins with
  // it: a camera that was never listed must not take another's entry along.
  const LRESULT index = SendMessageW(m_deviceList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(text.c_str()));
  if (index == CB_ERR) return 0;
  // With the selected camera gone, nothing is selected until the user chooses or a camera arrives
  // in an empty list. CB_SETCURSEL returns CB_ERR for -1 even on success, so its result tells
  // nothing.
  if (index == SendMessageW(m_deviceList, CB_GETCURSEL, 0, 0))
    SendMessageW(m_deviceList, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SendMessageW(m_deviceList, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
  return 0;
}

void UpdaterDialog::OnBrowse() {
  // Picks up the shown status first, since the write at the end sets both texts. An empty result
  // from the file dialog clears an earlier path.
  UpdateData(true);
  m_filePath = ChooseImageFile(window_);
  UpdateData(false);
}

void UpdaterDialog::OnFlash() {
  runInProgress_ = true;
  {
    // The run holds the thread; its pauses keep the window painted.
    PaintingClock painting;
    clock::ScopedClock pausesPaint(painting);
    RunFlashUpdate(*this);
  }
  runInProgress_ = false;
}

// The device list's window text is its selected entry, or empty when none is selected. Both texts
// are passed on as UTF-8.
RequestOrFailure UpdaterDialog::ReadRequest() {
  UpdateData(true);
  return RequestFromControls(Utf8FromWide(m_filePath), Utf8FromWide(WindowText(m_deviceList)));
}

void UpdaterDialog::ShowStage(FlashStage stage) {
  m_status = Wide(StageText(stage));
  UpdateData(false);
  // The run keeps the thread busy: paint now, not when the loop runs again.
  RedrawNow();
}

void UpdaterDialog::ClearStatus() {
  m_status.clear();
  UpdateData(false);
}

void UpdaterDialog::SetProgress(FlashProgress progress) {
  SendMessageW(m_progress, PBM_SETPOS, static_cast<WPARAM>(progress.percent), 0);
  RedrawNow();
}

void UpdaterDialog::RedrawNow() {
  // The controls too: erasing the dialog's background paints over them, and
  // they would otherwise wait for a message loop the run does not give them.
  RedrawWindow(window_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PaintWaitingWindows();
}

void UpdaterDialog::ShowFailure(FlashFailure, const std::string& message) {
  ShowMessage(WideFromUtf8(message), ApplicationName());
}

void UpdaterDialog::ShowSuccess(const std::string& text, const std::string& caption) {
  ShowMessage(WideFromUtf8(text), WideFromUtf8(caption));
}

// The box disables the dialog but runs its own message loop, so posted device notifications still
// arrive and may change the list meanwhile.
void UpdaterDialog::ShowMessage(const std::wstring& text, const std::wstring& caption) {
  MessageBoxW(window_, text.c_str(), caption.c_str(), MB_OK);
}

}  // namespace corvane
