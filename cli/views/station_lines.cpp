// SPDX-License-Identifier: Apache-2.0
#include "cli/views/station_lines.h"

#include <algorithm>

#include "cli/views/camera_lines.h"
#include "cli/views/terminal_columns.h"
#include "cli/words/exit_codes.h"
#include "cli/words/flash_words.h"
#include "cli/words/silent_device_words.h"

namespace corvane::cli {

// Prints the station's text output, as a block of camera lines redrawn in place on a terminal and
// as one tagged line per event elsewhere. Add opens a camera's entry in lines_, ShowStage and
// ShowPercent change it, and ShowVerdict removes it; on a terminal, Print redraws the block from
// lines_ and remembers its height in drawn_. The mutex guards both, so that events from several
// threads cannot mix their rows. Quiet turns the terminal mode off, so verdicts then come out as
// plain lines.
StationLines::StationLines(std::FILE* out, bool terminal, bool quiet)
    : out_(out), terminal_(terminal && !quiet), quiet_(quiet) {}

// The caller holds mutex_; the pointer is good only until lines_ next changes.
StationLines::Line* StationLines::Find(std::uint32_t deviceNumber) {
  const auto at = std::find_if(lines_.begin(), lines_.end(),
                               [&](const Line& line) { return line.deviceNumber == deviceNumber; });
  return at == lines_.end() ? nullptr : &*at;
}

void StationLines::Add(std::uint32_t deviceNumber, const std::string& portPath) {
  std::lock_guard lock(mutex_);
  // Entered even when quiet, because ShowVerdict takes the camera's name and port from here.
  lines_.push_back({deviceNumber, CameraName(deviceNumber, portPath), "", 0});
}

void StationLines::ShowStage(std::uint32_t deviceNumber, FlashStage stage) {
  const std::string text(StageWords(stage));
  std::lock_guard lock(mutex_);
  Line* line = Find(deviceNumber);
  if (!line || quiet_) return;
  line->text = text;
  line->percent = 0;
  PrintEvent(*line, text);
}

void StationLines::ShowPercent(std::uint32_t deviceNumber, FlashProgress progress) {
  const int percent = progress.percent;
  std::lock_guard lock(mutex_);
  Line* line = Find(deviceNumber);
  // A repeated percentage prints nothing: 41, 41, 42 gives two events.
  if (!line || quiet_ || line->percent == percent) return;
  line->percent = percent;
  if (percent != 0) PrintEvent(*line, std::to_string(percent) + "%");
}

void StationLines::ShowVerdict(std::uint32_t deviceNumber, const StationVerdict& verdict) {
  std::lock_guard lock(mutex_);
  const Line* line = Find(deviceNumber);
  // Copied before the erase below, which would leave `line` dangling.
  const std::string name = line ? line->name : CameraName(deviceNumber);
  std::erase_if(lines_, [&](const Line& shown) { return shown.deviceNumber == deviceNumber; });
  Print(name + ": " + verdict.text);
}

void StationLines::ShowSilent(const fleet::SilentDevice& device) {
  std::string name = "device " + UsbIdText(device);
  if (!device.portPath.empty()) name += " (" + device.portPath + ")";
  std::lock_guard lock(mutex_);
  Print(name + ": failed, exit " + std::to_string(kExitProtocol) + ": " + SilentMessage(device));
}

void StationLines::ShowStarted(std::int32_t family) {
  if (quiet_) return;
  std::lock_guard lock(mutex_);
  Print("Flashing every camera of family " + std::to_string(family) +
        " that is plugged in; Ctrl-C ends the station");
}

void StationLines::PrintEvent(const Line& line, const std::string& event) {
  // The event text is not needed here: the callers have already stored the change in lines_, and
  // the redraw shows it.
  if (terminal_) return Print("");
  std::fprintf(out_, "%s: %s\n", line.name.c_str(), event.c_str());
  std::fflush(out_);
}

void StationLines::Print(const std::string& above) {
  if (!terminal_) {
    if (!above.empty()) std::fprintf(out_, "%s\n", above.c_str());
    std::fflush(out_);
    return;
  }
  // Back to the block's first line and everything below it cleared.
  if (drawn_ != 0) std::fprintf(out_, "\033[%zuA", drawn_);
  std::fprintf(out_, "\r\033[J");
  if (!above.empty()) std::fprintf(out_, "%s\n", above.c_str());
  const int columns = TerminalColumns(out_);
  drawn_ = 0;
  for (const Line& line : lines_) {
    const std::string text = CameraLine(line.name + ": " + line.text, line.percent, columns);
    std::fprintf(out_, "%s\n", text.c_str());
    // Counted in rows, since a line wider than the terminal wraps and the next redraw must climb
    // over all of it.
    drawn_ += ScreenRows(text, columns);
  }
  std::fflush(out_);
}

}  // namespace corvane::cli
