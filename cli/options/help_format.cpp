// SPDX-License-Identifier: Apache-2.0
#include "cli/options/help_format.h"

#include <algorithm>
#include <regex>
#include <sstream>
#include <vector>

#include "cli/views/terminal_columns.h"

namespace corvane::cli {
namespace {

// What stands after the option's names: "[=SECONDS]" joined to a flag, the
// value's name after a space, nothing for a plain flag.
std::string ValueWords(const CLI::Option& option) {
  // A checked value's type reads "BYTES:UINT in [1 - 65536]": its name comes first.
  const std::string type = option.get_type_name().substr(0, option.get_type_name().find(':'));
  if (type.rfind("[=", 0) == 0) return type;
  if (option.get_type_size() == 0 || type.empty()) return "";
  return " " + type;
}

std::string OptionWords(const CLI::Option& option) {
  std::string names;
  for (const std::string& name : option.get_snames()) names += (names.empty() ? "-" : ",-") + name;
  for (const std::string& name : option.get_lnames()) {
    names += (names.empty() ? "--" : ",--") + name;
  }
  return names + ValueWords(option);
}

// A footer line that starts a table row ("  64  the command line..."): the
// columns up to its text, where the rest goes when it wraps; 0 otherwise.
std::size_t RowIndent(const std::string& line) {
  static const std::regex row(R"(^ *(\d+ +|\S+  +))");
  std::smatch match;
  return std::regex_search(line, match, row) ? static_cast<std::size_t>(match.length(0)) : 0;
}

std::size_t LeadingSpaces(const std::string& line) {
  const std::size_t text = line.find_first_not_of(' ');
  return text == std::string::npos ? 0 : text;
}

// Words laid out after `start`, which ends at `column`, on lines of at most
// `width` columns, each line after the first starting at `indent`.
class WrappedLines {
 public:
  WrappedLines(std::string start, std::size_t column, std::size_t indent, std::size_t width)
      : out_(std::move(start)), column_(column), indent_(indent), width_(width) {}

  void Add(std::string word) {
    if (started_ && column_ + 1 + word.size() > width_) NewLine();
    if (started_) Put(" ");
    // A word longer than a whole line is cut, after a comma or colon where it has one.
    while (column_ + word.size() > width_ && width_ > column_) {
      const std::size_t room = width_ - column_;
      const std::size_t mark = word.find_last_of(",:", room - 1);
      const std::size_t take = mark != std::string::npos && mark > 0 ? mark + 1 : room;
      Put(word.substr(0, take));
      NewLine();
      word.erase(0, take);
    }
    Put(word);
    started_ = true;
  }

  std::string Text() {
    out_.erase(out_.find_last_not_of(' ') + 1);
    return out_ + "\n";
  }

 private:
  void Put(const std::string& text) {
    out_ += text;
    column_ += text.size();
  }
  void NewLine() {
    out_ += "\n" + std::string(indent_, ' ');
    column_ = indent_;
    started_ = false;
  }

  std::string out_;
  std::size_t column_;
  std::size_t indent_;
  std::size_t width_;
  bool started_ = false;
};

// The end of the paragraph that starts at lines[first]: the lines after it at
// the same indent, up to an empty line or a table row.
std::size_t ParagraphEnd(const std::vector<std::string>& lines, std::size_t first) {
  const std::size_t indent = LeadingSpaces(lines[first]);
  std::size_t end = first + 1;
  while (end < lines.size() && !lines[end].empty() && RowIndent(lines[end]) == 0 &&
         LeadingSpaces(lines[end]) == indent) {
    ++end;
  }
  return end;
}

}  // namespace

std::string HangingLines(std::string_view prefix, std::string_view text, std::size_t indent,
                         std::size_t width) {
  std::string start(prefix);
  if (start.size() > indent) {
    start.erase(start.find_last_not_of(' ') + 1);
    start += "\n" + std::string(indent, ' ');
  } else if (!start.empty()) {
    start.resize(indent, ' ');
  }
  WrappedLines lines(start, start.empty() ? 0 : indent, indent, width);
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) lines.Add(word);
  return lines.Text();
}

HelpFormatter::HelpFormatter(std::size_t width) : width_(width) {
  column_width(std::min<std::size_t>(30, width * 3 / 10));
}

std::shared_ptr<HelpFormatter> HelpFormatter::ForStdout() {
  return std::make_shared<HelpFormatter>(static_cast<std::size_t>(TerminalColumns(stdout)));
}

std::string HelpFormatter::Row(const std::string& name, const std::string& text) const {
  // Two spaces at least between the name and its text.
  return HangingLines("  " + name + "  ", text, column_width_, width_);
}

std::string HelpFormatter::make_option(const CLI::Option* option, bool positional) const {
  return Row(positional ? option->get_name(true, false) : OptionWords(*option),
             option->get_description());
}

std::string HelpFormatter::make_subcommand(const CLI::App* command) const {
  return Row(command->get_display_name(true), command->get_description());
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
  const std::string& text = app->get_description();
  return text.empty() ? text : HangingLines("", text, 0, width_);
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string name) const {
  return HangingLines("", CLI::Formatter::make_usage(app, std::move(name)), 2, width_);
}

// The footers are tables and paragraphs laid out by hand, kept as they are
// where they fit: a table row too long is wrapped under its text, a
// paragraph with a line too long is wrapped anew.
std::string HelpFormatter::make_footer(const CLI::App* app) const {
  std::vector<std::string> lines;
  std::istringstream footer(app->get_footer());
  for (std::string line; std::getline(footer, line);) lines.push_back(line);
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const std::size_t row = RowIndent(lines[i])) {
      out += HangingLines(lines[i].substr(0, row), lines[i].substr(row), row, width_);
      continue;
    }
    const std::size_t indent = LeadingSpaces(lines[i]);
    const std::size_t end = ParagraphEnd(lines, i);
    std::string text;
    bool fits = true;
    for (std::size_t j = i; j < end; ++j) {
      text += lines[j] + "\n";
      fits = fits && lines[j].size() <= width_;
    }
    out += fits ? text : HangingLines(std::string(indent, ' '), text, indent, width_);
    i = end - 1;
  }
  return out;
}

}  // namespace corvane::cli
