// SPDX-License-Identifier: Apache-2.0
#include "ui/window_start.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "platform/process/program_name.h"
#include "ui/display_check.h"
#include "ui/window_options.h"

namespace corvane {
namespace {

constexpr int kNoDisplay = 69;  // EX_UNAVAILABLE, as corvane-cli without USB

int RunOptions(int argc, char** argv) {
  // Qt's own parse of the command line, without a display: none is needed
  // to print help.
  const QCoreApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  return RunWindowOptions(QCoreApplication::arguments(), out, err);
}

}  // namespace

std::optional<int> EndBeforeWindow(int argc, char** argv) {
  if (argc > 1) return RunOptions(argc, argv);
  if (DisplayAvailable()) return std::nullopt;
  std::fprintf(stderr,
               "%s: no display: Corvane needs a desktop session; corvane-cli does the same "
               "update from a terminal\n",
               ProgramNameFromPath(argc > 0 ? argv[0] : "Corvane").c_str());
  return kNoDisplay;
}

}  // namespace corvane
