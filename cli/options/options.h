// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the command line asked for, as CLI11 fills it in.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/history/history_request.h"

namespace corvane::cli {

struct Options {
  bool simulate = false;  // false: real USB
  std::string simulateText;
  bool virtualTime = false;
  bool trace = false;
  int verbosity = 0;  // -v given this many times
  bool quiet = false;
  std::string capture;
  bool json = false;
  std::string device;
  std::string file;
  std::int32_t family = -1;
  std::string out;
  std::uint32_t length = 0;        // read --length
  bool all = false;                // flash --all
  std::vector<std::string> ports;  // flash --port, each a port path
  std::string log;                 // --log of flash, verify and read
  std::string historyDb;           // --history of flash, verify and read
  std::string stationName;         // --station-name; empty: the host name
  std::string wait;                // flash --wait's seconds; "0" without a value
  bool station = false;            // flash --station
  bool ifDifferent = false;        // flash --if-different
  std::string serve;               // flash --serve's [ADDR:]PORT; empty: no page
  bool force = false;              // seal --force
  std::string helpTopic;           // help's COMMAND
  HistoryRequest history;          // history's FILE and options
};

}  // namespace corvane::cli
