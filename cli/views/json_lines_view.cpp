// SPDX-License-Identifier: Apache-2.0
#include "cli/views/json_lines_view.h"

#include <cstdio>

#include "cli/commands/flash_interruption.h"
#include "cli/views/flash_json.h"
#include "cli/views/json_output.h"

namespace corvane::cli {

// Prints a flash run as JSON lines on stdout, flushing each one so that a reader on a pipe gets it
// at once. ShowStage sets the pace: it tells the interruption record, the failure notes and the
// byte count of the new stage, and phases_ calls back into Print as the image moves. Programming
// progress comes through SetProgress instead. A failure prints no line here; it goes to notes_,
// which Facts reads.
void PrintJsonLine(const nlohmann::json& event) {
  std::printf("%s\n", JsonText(event, -1).c_str());
  std::fflush(stdout);
}

JsonLinesView::JsonLinesView(UsbSession& session, FlashRequest request, std::uint64_t imageSize,
                             std::string portPath)
    : session_(session),
      request_(std::move(request)),
      portPath_(std::move(portPath)),
      phases_(session.Transfers(), imageSize,
              [this](FlashStage phase, int percent, std::uint64_t bytes) {
                Print(ProgressEvent(phase, percent, bytes));
              }),
      notes_(session.Failures(), request_.path, request_.deviceNumber) {}

void JsonLinesView::Print(nlohmann::json event) const {
  if (!portPath_.empty()) event["portPath"] = portPath_;
  PrintJsonLine(event);
}

RequestOrFailure JsonLinesView::ReadRequest() {
  session_.HandleNotifications();
  return RequestFor(request_);
}

void JsonLinesView::ShowStage(FlashStage stage) {
  FlashInterruption::Entered(stage);
  notes_.Entered(stage);
  // Comes before the stage's own line because it may still print the 100% line of the phase that
  // just ended.
  phases_.Entered(stage);
  Print(StageEvent(stage));
  session_.HandleNotifications();
}

void JsonLinesView::SetProgress(FlashProgress progress) {
  if (progress.percent > 0) Print(ProgrammingEvent(progress));
}

void JsonLinesView::ShowFailure(FlashFailure failure, const std::string& message) {
  phases_.Abandon();
  notes_.Failed(failure, message);
  session_.HandleNotifications();
}

}  // namespace corvane::cli
