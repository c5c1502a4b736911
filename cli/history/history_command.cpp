// SPDX-License-Identifier: Apache-2.0
#include "cli/history/history_command.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/history/history_exit_code.h"
#include "cli/history/history_filter.h"
#include "cli/history/history_views.h"
#include "cli/views/json_output.h"
#include "cli/words/failure.h"
#include "history/history_store.h"
#include "history/log_import.h"
#include "platform/files/same_file.h"

namespace corvane::cli {
namespace {

using history::HistoryError;

// Defines the history subcommand and carries it out. Parsing fills one HistoryRequest; RunHistory
// then either imports a log into the database or queries the database and prints rows or a
// summary. The filters are registered apart from the other options, and AddHistoryCommand looks
// them up again by name to bar them beside --import, so the names in both places must agree. A
// HistoryError from either path leaves as a Failure with the exit code of its kind.
void AddFilterOptions(CLI::App& command, HistoryRequest& request) {
  command
      .add_option("--camera", request.camera, "Only the runs of the camera with this deviceNumber")
      ->type_name("N");
  command.add_option("--port", request.port, "Only the runs on this USB port path (e.g. 1-4.2)")
      ->type_name("PATH");
  command
      .add_option("--image", request.image,
                  "Only the runs of this image: its file name (folders ignored), or the start of "
                  "its SHA-256 in hex")
      ->type_name("FILE|SHA256");
  command
      .add_option("--since", request.since,
                  "Only the runs begun at or after TIME: a UTC date or date and time (ISO 8601), "
                  "today, or a time back such as 7d, 12h, 30m")
      ->type_name("TIME");
  command.add_option("--until", request.until, "Only the runs begun before TIME (as for --since)")
      ->type_name("TIME");
  command
      .add_option(
          "--outcome", request.outcome,
          "Only the runs that ended so: verified, failed, skipped, stopped, or current (the "
          "camera already held the image)")
      ->type_name("WORD")
      ->check(CLI::IsMember({"verified", "failed", "skipped", "stopped", "current"}));
  // Zero is refused while parsing, so a `last` of 0 in the request means that the option was not
  // given.
  command.add_option("--last", request.last, "Only the most recent N of the runs taken")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
}

// Read whole before the history is touched: a faulty line imports nothing.
int ImportLog(const HistoryRequest& request, bool json) {
  // Compared before the log is read or the store opened for writing, so this mistake leaves the
  // file as it was.
  if (SameFile(request.importLog, request.file)) {
    throw Failure(kExitUsage, "--import " + request.importLog + " is FILE itself");
  }
  const std::vector<history::RunRow> rows = history::ReadLogFile(request.importLog);
  // The store is a temporary, gone at the end of this statement and so before success is reported;
  // an exception from it skips the report.
  history::HistoryStore(request.file, history::HistoryStore::Opening::Create).AddAll(rows);
  if (json) {
    nlohmann::json document = {{"imported", rows.size()}};
    PutPath(document, "file", request.file);
    PutPath(document, "log", request.importLog);
    std::printf("%s\n", JsonText(document, -1).c_str());
  } else {
    std::printf("imported %zu runs from %s into %s\n", rows.size(), request.importLog.c_str(),
                request.file.c_str());
  }
  return kExitOk;
}

int Query(const CLI::App& command, const HistoryRequest& request, bool json) {
  // Needs the parsed command as well as the request, because only the command knows which options
  // were given. Built before the store is opened, so a faulty time is reported first.
  const history::RunFilter filter = FilterOf(command, request);
  const std::vector<history::RunRow> rows =
      history::HistoryStore(request.file, history::HistoryStore::Opening::Existing).Find(filter);
  // Tested first because --summary may be combined with --json, which then only selects the
  // summary's form. --csv excludes both, so its place in the chain decides nothing.
  if (request.summary) {
    PrintSummary(history::Summarize(rows), json);
  } else if (request.csv) {
    PrintRunCsv(rows);
  } else if (json) {
    PrintRunJsonLines(rows);
  } else if (rows.empty()) {
    // Said on stderr to keep stdout free of anything but runs. An empty result is no failure: the
    // exit code is still kExitOk.
    std::fprintf(stderr, "no runs in %s match\n", request.file.c_str());
  } else {
    PrintRunTable(rows);
  }
  return kExitOk;
}

}  // namespace

// CLI11 keeps references to `request` and `json` and writes to them while parsing, so both must
// outlive the parsing of `app`.
CLI::App* AddHistoryCommand(CLI::App& app, HistoryRequest& request, bool& json) {
  CLI::App* command = app.add_subcommand(
      "history",
      "The station's camera runs kept in FILE: filtered, summed up, or imported from a log");
  command->add_option("FILE", request.file, "The history database, e.g. station.db")->required();
  AddFilterOptions(*command, request);
  CLI::Option* asJson = command->add_flag(
      "--json", json, "Machine-readable output: one JSON object per run, or the summary's");
  // In CLI11 an exclusion holds in both directions, so it is declared on one option of each pair.
  CLI::Option* csv = command->add_flag("--csv", request.csv, "The runs as CSV, with a header row")
                         ->excludes(asJson);
  CLI::Option* summary =
      command
          ->add_flag("--summary", request.summary,
                     "Counts per outcome, first-pass yield, failures by kind and by port, cameras "
                     "per hour, over the runs taken")
          ->excludes(csv);
  // Not barred beside --json, since ImportLog can report its count as a JSON object.
  CLI::Option* import =
      command
          ->add_option("--import", request.importLog,
                       "Add every run of LOG (a --log file) to FILE, made when it does not exist; "
                       "a faulty line imports nothing")
          ->type_name("LOG")
          ->excludes(csv)
          ->excludes(summary);
  // A new filter must be added to this list too, or --import would accept it and ignore it.
  // get_option throws for a name that was never registered.
  for (const char* filter :
       {"--camera", "--port", "--image", "--since", "--until", "--outcome", "--last"}) {
    import->excludes(command->get_option(filter));
  }
  return command;
}

int RunHistory(const CLI::App& command, const HistoryRequest& request, bool json) {
  // Only HistoryError is translated; a Failure thrown by FilterOf or ImportLog passes through with
  // its own code.
  try {
    return request.importLog.empty() ? Query(command, request, json) : ImportLog(request, json);
  } catch (const HistoryError& error) {
    throw Failure(HistoryExitCode(error.kind()), error.what());
  }
}

}  // namespace corvane::cli
