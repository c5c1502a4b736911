// SPDX-License-Identifier: Apache-2.0
#include "cli/options/global_options.h"

#include <string_view>

#include "cli/options/help_texts.h"

namespace corvane::cli {
namespace {

// Whether `word` is among the words before any "--".
bool GivenWord(int argc, char** argv, std::string_view word) {
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    if (std::string_view(argv[i]) == word) return true;
  }
  return false;
}

}  // namespace

void AddGlobalOptions(CLI::App& app, Options& options) {
  app.add_flag("--simulate{default}", options.simulateText, kSimulateHelp)->type_name("[=CAMERAS]");
  app.add_flag("--virtual-time", options.virtualTime,
               "With --simulate: run on a virtual clock, so pauses and programming take no time");
  app.add_flag("--trace", options.trace,
               "Print every USB transfer and reset request in hex on stderr (as -vv)");
  app.add_option("--capture", options.capture,
                 "Write all USB traffic to FILE as a pcap capture (Linux usbmon format)")
      ->type_name("FILE");
  app.add_flag("-v,--verbose", options.verbosity,
               "More detail on stderr; repeat for more: -v the kit's events and failed "
               "transfers, -vv every transfer (as --trace), -vvv also libusb's own debug log");
  app.add_flag("-q,--quiet", options.quiet, "Only the verdict: no stages and no progress");
}

void FinishGlobalOptions(const CLI::App& app, Options& options, int argc, char** argv) {
  std::size_t simulate = app.count("--simulate");
  for (const CLI::App* subcommand : app.get_subcommands()) {
    // `driver` takes none of the options for cameras.
    if (subcommand->get_option_no_throw("--simulate")) simulate += subcommand->count("--simulate");
  }
  options.simulate = simulate > 0;
  // CLI11 hands "--simulate=" over as the flag's default; the value must be
  // refused, so it is looked for in the words themselves.
  if (GivenWord(argc, argv, "--simulate=")) options.simulateText.clear();
}

bool JsonAsked(int argc, char** argv) {
  return GivenWord(argc, argv, "--json");
}

}  // namespace corvane::cli
