// SPDX-License-Identifier: Apache-2.0
#include "cli/options/command_help.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "cli/options/nearest_word.h"
#include "cli/words/exit_codes.h"
#include "cli/words/failure_report.h"

namespace corvane::cli {
namespace {

// The filter that accepts everything is needed: without one, get_subcommands gives the commands
// that were parsed, not those that are defined.
std::vector<std::string> CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    names.push_back(command->get_name());
  }
  return names;
}

}  // namespace

std::string UnknownCommandText(const CLI::App& app, const std::string& word) {
  const std::optional<std::string> nearest = NearestWord(word, CommandNames(app));
  return "\"" + word + "\" is no command" +
         (nearest ? "; did you mean " + *nearest + "?" : std::string()) + " (see --help)";
}

// Compares whole arguments from argv[1] on, past the program's name. When none of them matches,
// the first of the words stands in, and without words the result is empty.
std::string FirstOf(const std::vector<std::string>& words, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::find(words.begin(), words.end(), argv[i]) != words.end()) return argv[i];
  }
  return words.empty() ? std::string() : words.front();
}

int PrintHelp(const CLI::App& app, const std::string& topic, bool json) {
  // Not app.help(): that shows the command being run, help itself.
  if (topic.empty()) {
    // The formatter is called directly with the program's own App, in the mode for a full help
    // text.
    std::fputs(
        app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal).c_str(),
        stdout);
    return kExitOk;
  }
  const auto commands =
      app.get_subcommands([&topic](const CLI::App* c) { return c->get_name() == topic; });
  if (commands.empty()) return ReportFailure(kExitUsage, UnknownCommandText(app, topic), json);
  // The program's name is passed as the prefix, so that the usage line reads as the user types it:
  // program, then command.
  std::fputs(commands.front()->help(app.get_name()).c_str(), stdout);
  return kExitOk;
}

}  // namespace corvane::cli
