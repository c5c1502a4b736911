// SPDX-License-Identifier: Apache-2.0
#pragma once
// The words about the commands themselves: a mistyped one, and help COMMAND.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace corvane::cli {

// "\"flsh\" is no command; did you mean flash? (see --help)": the nearest of
// the program's commands, when one is near enough.
std::string UnknownCommandText(const CLI::App& app, const std::string& word);

// Of `words`, the one that comes first on the command line.
std::string FirstOf(const std::vector<std::string>& words, int argc, char** argv);

// help [COMMAND]: the same text as COMMAND --help (the program's without
// one); an unknown COMMAND is reported as a usage failure. Returns the exit code.
int PrintHelp(const CLI::App& app, const std::string& topic, bool json);

}  // namespace corvane::cli
