// SPDX-License-Identifier: Apache-2.0
#include "history/history_store.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

namespace corvane::history {
namespace {

// Writes runs to SQLite and reads them back. A run is one row in runs plus one row per phase in
// run_phases, tied by the run's id and written in one transaction; Find gathers the phases into a
// JSON object within its query. RowAt reads the columns by position, so a change to the order here
// must be made there too.
constexpr const char* kColumns =
    "start_ms, end_ms, station, command, port_path, device_number, usb_id, camera_info, "
    "image_file, image_length, image_sha256, outcome, failure, exit_code, message, "
    "(SELECT json_group_object(phase, ms) FROM run_phases WHERE run_id = runs.id)";

// Called while database_ is being initialized, so that a missing file is reported as such before
// SQLite is asked to open it.
const std::string& Existing(const std::string& path, HistoryStore::Opening opening) {
  std::error_code error;
  if (opening == HistoryStore::Opening::Existing && !std::filesystem::exists(path, error)) {
    throw HistoryError(HistoryError::Kind::Missing,
                       path + " does not exist (history --import makes one from a log)");
  }
  return path;
}

std::map<std::string, double> PhasesOf(const std::string& text) {
  std::map<std::string, double> phases;
  // A run without phase rows still gives text to parse: json_group_object over no rows yields {},
  // hence an empty map.
  const nlohmann::json parsed = nlohmann::json::parse(text);
  for (const auto& [phase, ms] : parsed.items()) phases[phase] = ms.get<double>();
  return phases;
}

RunRow RowAt(const Statement& statement) {
  RunRow row;
  row.startMs = statement.Integer(0);
  row.endMs = statement.Integer(1);
  row.station = statement.Text(2);
  row.command = statement.Text(3);
  row.portPath = statement.Text(4);
  // NULL stays an absent number, so that it is not taken for device 0.
  if (!statement.IsNull(5)) row.deviceNumber = std::uint32_t(statement.Integer(5));
  row.usbId = statement.Text(6);
  row.cameraInfo = statement.Text(7);
  row.imageFile = statement.Text(8);
  row.imageLength = std::uint64_t(statement.Integer(9));
  row.imageSha256 = statement.Text(10);
  row.outcome = statement.Text(11);
  row.failure = statement.Text(12);
  row.exitCode = int(statement.Integer(13));
  row.message = statement.Text(14);
  row.phasesMs = PhasesOf(statement.Text(15));
  return row;
}

}  // namespace

HistoryStore::HistoryStore(const std::string& path, Opening opening,
                           std::span<const SchemaStep> steps)
    : database_(Existing(path, opening), opening == Opening::Create) {
  MigrateSchema(database_, steps);
  // WAL lets readers and one writer at a time work side by side; FULL syncs
  // the journal at each commit, so a committed row survives a power cut.
  database_.Execute("PRAGMA journal_mode = WAL");
  database_.Execute("PRAGMA synchronous = FULL");
  // SQLite keeps this setting per connection, not in the file, so it is set at each opening.
  database_.Execute("PRAGMA foreign_keys = ON");
}

void HistoryStore::Add(const RunRow& row) {
  AddAll({row});
}

void HistoryStore::AddAll(const std::vector<RunRow>& rows) {
  Transaction transaction(database_);
  // An Insert that throws leaves before Commit, so the rows inserted ahead of it are not kept.
  for (const RunRow& row : rows) Insert(row);
  transaction.Commit();
}

void HistoryStore::Insert(const RunRow& row) {
  Statement run(database_,
                "INSERT INTO runs (start_ms, end_ms, station, command, port_path, device_number, "
                "usb_id, camera_info, image_file, image_length, image_sha256, outcome, failure, "
                "exit_code, message) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // The binds follow the column list above, one for each of the 15 placeholders; BindNull holds
  // the place of an absent device number, without which the later values would move up by one.
  run.Bind(row.startMs).Bind(row.endMs).Bind(row.station).Bind(row.command).Bind(row.portPath);
  row.deviceNumber ? run.Bind(std::int64_t{*row.deviceNumber}) : run.BindNull();
  run.Bind(row.usbId).Bind(row.cameraInfo).Bind(row.imageFile);
  run.Bind(std::int64_t(row.imageLength)).Bind(row.imageSha256).Bind(row.outcome);
  run.Bind(row.failure).Bind(std::int64_t{row.exitCode}).Bind(row.message);
  run.Step();
  // Read before the phases go in, since their inserts can change the connection's last row id.
  const std::int64_t id = database_.LastRowId();
  for (const auto& [phase, ms] : row.phasesMs) {
    Statement(database_, "INSERT INTO run_phases (run_id, phase, ms) VALUES (?, ?, ?)")
        .Bind(id)
        .Bind(phase)
        .Bind(ms)
        .Step();
  }
}

std::vector<RunRow> HistoryStore::Find(const RunFilter& filter) {
  const FilterClause clause = ClauseOf(filter);
  // Newest first, so that LIMIT keeps the latest runs, and reversed below: of starts 10, 20 and 30
  // with a limit of 2, the query gives 30, 20 and the caller gets 20, 30. The id settles equal
  // starts.
  Statement query(database_, std::string("SELECT ") + kColumns + " FROM runs" + clause.where +
                                 " ORDER BY start_ms DESC, id DESC" + clause.limit);
  BindFilter(query, filter);
  std::vector<RunRow> rows;
  while (query.Step()) rows.push_back(RowAt(query));
  std::reverse(rows.begin(), rows.end());
  return rows;
}

}  // namespace corvane::history
