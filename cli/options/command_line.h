// SPDX-License-Identifier: Apache-2.0
#pragma once
// corvane-cli's options and subcommands, and what runs for each.

namespace corvane::cli {

// Parses the command line, runs the subcommand and returns the exit code.
// Every failure is reported as one message on stderr.
int RunCommandLine(int argc, char** argv);

}  // namespace corvane::cli
