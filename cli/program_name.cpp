#include "cli/program_name.h"

#include <cstdio>

namespace corvane::cli {
namespace {

std::string& Name() {
  static std::string name = "corvane-cli";
  return name;
}

}  // namespace

void SetProgramName(const char* argv0) {
  if (!argv0 || !*argv0) return;
  std::string name = argv0;
  name = name.substr(name.find_last_of('/') + 1);
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  if (!name.empty()) Name() = name;
}

const std::string& ProgramName() {
  return Name();
}

void PrintError(const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace corvane::cli
