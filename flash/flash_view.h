#pragma once
// What the update sequence needs of whoever shows it: the window implements
// it with its controls, the command line with its terminal.
#include <string>

namespace corvane {

class FlashView {
 public:
  virtual ~FlashView() = default;

  // Takes the user's inputs from the controls (the window's data exchange).
  virtual void ReadControls() = 0;
  // The chosen image file's full path, as last read; empty when none.
  virtual std::string FilePath() const = 0;
  // The text of the selected camera entry; empty when none is selected.
  virtual std::string SelectedDeviceText() const = 0;

  // Shows a stage text in the status line and repaints at once.
  virtual void ShowStatus(const std::string& text) = 0;
  // Empties the status line without an explicit repaint (the end of a run).
  virtual void ClearStatus() = 0;
  // Moves the progress bar (0 to 100) and repaints at once.
  virtual void SetProgress(int percent) = 0;

  // A modal message with only an OK button and no icon. A failure message
  // has no caption of its own (the application's name is shown); the success
  // message is captioned. Posted notifications are handled while it is open.
  virtual void ShowFailure(const std::string& text) = 0;
  virtual void ShowSuccess(const std::string& text, const std::string& caption) = 0;
};

}  // namespace corvane
