// SPDX-License-Identifier: Apache-2.0
// Writes COUNT runs into DB one by one, station TAG, deviceNumber 0 on, and
// prints each run's deviceNumber once its row is committed.
//   history_writer DB TAG COUNT
#include <cstdio>
#include <string>

#include "history/history_store.h"
#include "history_rows.h"

int main(int argc, char** argv) {
  using namespace corvane::history;
  if (argc != 4) return 64;
  try {
    HistoryStore store(argv[1], HistoryStore::Opening::Create);
    const long count = std::stol(argv[3]);
    for (long i = 0; i < count; ++i) {
      RunRow row = test::SampleRun(test::kMorningMs + i, std::uint32_t(i), "1-1", "verified");
      row.station = argv[2];
      store.Add(row);
      std::printf("%ld\n", i);
      std::fflush(stdout);
    }
  } catch (const HistoryError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
