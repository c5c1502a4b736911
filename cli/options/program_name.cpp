// SPDX-License-Identifier: Apache-2.0
#include "cli/options/program_name.h"

#include <cstdio>
#include <utility>

#include "platform/process/program_name.h"

namespace corvane::cli {
namespace {

std::string& Name() {
  static std::string name = "corvane-cli";
  return name;
}

}  // namespace

void SetProgramName(const char* argv0) {
  if (!argv0) return;
  // A name that is all extension leaves the program its own name.
  std::string name = ProgramNameFromPath(argv0);
  if (!name.empty()) Name() = std::move(name);
}

const std::string& ProgramName() {
  return Name();
}

void PrintError(const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace corvane::cli
