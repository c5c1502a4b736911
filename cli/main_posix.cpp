// SPDX-License-Identifier: Apache-2.0
#include "cli/options/command_line.h"

// The arguments go on unchanged; the result becomes the exit status.
int main(int argc, char** argv) {
  return corvane::cli::RunCommandLine(argc, argv);
}
