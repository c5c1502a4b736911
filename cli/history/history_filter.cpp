// SPDX-License-Identifier: Apache-2.0
#include "cli/history/history_filter.h"

#include "cli/words/failure.h"
#include "history/utc_time.h"

namespace corvane::cli {
namespace {

// Turns the parsed options into a RunFilter, setting a field only when its option was given and
// leaving the others at their defaults. Times pass through Moment, which yields milliseconds or
// throws a Failure naming the option.
std::int64_t Moment(const std::string& option, const std::string& text, std::int64_t nowMs) {
  const std::optional<std::int64_t> ms = history::ParseMoment(text, nowMs);
  if (!ms) {
    throw Failure(kExitUsage, option + " \"" + text +
                                  "\" is no time: give a UTC date (2026-12-18), a date and time "
                                  "(2026-12-18T14:30), today, or a time back such as 7d or 12h");
  }
  return *ms;
}

}  // namespace

history::RunFilter FilterOf(const CLI::App& command, const HistoryRequest& request) {
  // Read once so that both limits count back from the same instant: --since 12h with --until 2h
  // spans exactly ten hours.
  const std::int64_t now = history::UtcNowMs();
  history::RunFilter filter;
  // Asks for the option's presence, not its value: a camera of 0 may be the untouched default.
  if (command.count("--camera")) filter.deviceNumber = request.camera;
  if (command.count("--port")) filter.portPath = request.port;
  if (command.count("--image")) filter.image = request.image;
  if (command.count("--since")) filter.sinceMs = Moment("--since", request.since, now);
  if (command.count("--until")) filter.untilMs = Moment("--until", request.until, now);
  if (command.count("--outcome")) filter.outcome = request.outcome;
  if (command.count("--last")) filter.last = request.last;
  return filter;
}

}  // namespace corvane::cli
