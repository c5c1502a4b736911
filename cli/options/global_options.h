// SPDX-License-Identifier: Apache-2.0
#pragma once
// The options every subcommand takes. They are declared on the program and
// on each subcommand, so that each subcommand's --help lists them and they
// may stand before or after the subcommand's name.
#include <CLI/CLI.hpp>

#include "cli/options/options.h"

namespace corvane::cli {

void AddGlobalOptions(CLI::App& app, Options& options);

// Completes `options` after parsing: whether --simulate was given anywhere,
// and an empty --simulate= kept empty (to be refused).
void FinishGlobalOptions(const CLI::App& app, Options& options, int argc, char** argv);

// Whether --json stands among the words (before any "--"): when parsing
// fails, CLI11 may not have reached it, yet the error is still owed as JSON.
bool JsonAsked(int argc, char** argv);

}  // namespace corvane::cli
