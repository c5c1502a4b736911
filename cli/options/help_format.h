// SPDX-License-Identifier: Apache-2.0
#pragma once
// corvane-cli's --help as a person writes it ("--wait[=SECONDS]", "FILE",
// "--length BYTES"), without the parser's own notes (type words, REQUIRED,
// Excludes:), every line wrapped to the terminal's width.
#include <CLI/CLI.hpp>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace corvane::cli {

// `prefix`, then the words of `text` (line breaks count as spaces) on lines
// of at most `width` columns, each after the first indented by `indent`. A
// prefix longer than the indent has the text start on the next line.
std::string HangingLines(std::string_view prefix, std::string_view text, std::size_t indent,
                         std::size_t width);

class HelpFormatter : public CLI::Formatter {
 public:
  explicit HelpFormatter(std::size_t width);

  // The formatter for stdout: its terminal's width, 80 in a pipe or a file.
  static std::shared_ptr<HelpFormatter> ForStdout();

  std::string make_option(const CLI::Option* option, bool positional) const override;
  std::string make_subcommand(const CLI::App* command) const override;
  std::string make_description(const CLI::App* app) const override;
  std::string make_usage(const CLI::App* app, std::string name) const override;
  std::string make_footer(const CLI::App* app) const override;

 private:
  std::string Row(const std::string& name, const std::string& text) const;

  std::size_t width_;
};

}  // namespace corvane::cli
