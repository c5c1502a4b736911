#pragma once
// The flash sequence's view on a terminal: stages as lines on stdout, the
// camera's progress through a ProgressDisplay, failures on stderr. It is also
// the command's message loop: whenever the sequence shows something, the
// notifications posted meanwhile are applied to the session's camera list.
#include <string>

#include "cli/progress_display.h"
#include "cli/usb_session.h"
#include "flash/flash_view.h"

namespace corvane::cli {

class TerminalView : public FlashView {
 public:
  TerminalView(UsbSession& session, std::string filePath, std::string deviceText,
               ProgressDisplay& progress)
      : session_(session),
        filePath_(std::move(filePath)),
        deviceText_(std::move(deviceText)),
        progress_(progress) {}

  void ReadControls() override { session_.HandleNotifications(); }
  std::string FilePath() const override { return filePath_; }
  std::string SelectedDeviceText() const override { return deviceText_; }

  void ShowStatus(const std::string& text) override;
  void ClearStatus() override;
  void SetProgress(int percent) override { progress_.Show(percent); }
  void ShowFailure(const std::string& text) override;
  void ShowSuccess(const std::string& text, const std::string& caption) override;

 private:
  UsbSession& session_;
  std::string filePath_;
  std::string deviceText_;
  ProgressDisplay& progress_;
};

}  // namespace corvane::cli
