// SPDX-License-Identifier: Apache-2.0
#pragma once
// How the command line reports bad input: one line on stderr, with the
// program's name first; a failed run: its line, then a hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli_run.h"

namespace corvane::cli::test {

inline void ExpectOneMessage(const CliRun& run, const std::string& text) {
  EXPECT_EQ(run.err.rfind("corvane-cli: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
}

// `line` within the first line on stderr, `hint` within the second.
inline void ExpectFailureAndHint(const CliRun& run, const std::string& line,
                                 const std::string& hint) {
  const auto end = run.err.find('\n');
  ASSERT_NE(end, std::string::npos) << run.err;
  const std::string first = run.err.substr(0, end);
  const std::string second = run.err.substr(end + 1);
  EXPECT_EQ(first.rfind("corvane-cli: ", 0), 0u) << run.err;
  EXPECT_NE(first.find(line), std::string::npos) << run.err;
  EXPECT_EQ(second.rfind("corvane-cli: hint: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 1) << run.err;
  EXPECT_NE(second.find(hint), std::string::npos) << run.err;
}

}  // namespace corvane::cli::test
