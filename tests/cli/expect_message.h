// SPDX-License-Identifier: Apache-2.0
#pragma once
// How the command line reports bad input: one line on stderr, with the
// program's name first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli_process.h"

namespace corvane::cli::test {

inline void ExpectOneMessage(const CliRun& run, const std::string& text) {
  EXPECT_EQ(run.err.rfind("corvane-cli: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
}

}  // namespace corvane::cli::test
