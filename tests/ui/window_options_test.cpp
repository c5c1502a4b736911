// SPDX-License-Identifier: Apache-2.0
// Corvane's command line: help and version print and end the program; any
// other argument is refused with the usage exit code.
#include <gtest/gtest.h>

#include <QString>
#include <QTextStream>

#include "ui/window_options.h"

namespace corvane::testing {
namespace {

// Runs the option handling in-process, with strings in place of the standard streams, and checks
// exit code, output and errors together. RunWith gathers the three for each test; the first
// argument is the program name, as in argv.
struct OptionsRun {
  int exitCode;
  QString out;
  QString err;
};

OptionsRun RunWith(const QStringList& arguments) {
  OptionsRun run{};
  QTextStream out(&run.out);
  QTextStream err(&run.err);
  run.exitCode = RunWindowOptions(arguments, out, err);
  // The streams buffer their text; without the flushes the strings could be returned still empty.
  out.flush();
  err.flush();
  return run;
}

TEST(WindowOptions, VersionPrintsTheProgramNameAndTheProjectVersion) {
  for (const char* option : {"--version", "-V"}) {
    SCOPED_TRACE(option);
    const OptionsRun run = RunWith({"/usr/bin/Corvane", option});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("Corvane " CORVANE_PROJECT_VERSION "\n"));
    EXPECT_EQ(run.err, "");
  }
}

TEST(WindowOptions, HelpNamesBothOptions) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const OptionsRun run = RunWith({"/usr/bin/Corvane", option});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("--help")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("--version")) << run.out.toStdString();
    EXPECT_EQ(run.err, "");
  }
}

TEST(WindowOptions, RefusesWhatTheWindowDoesNotTake) {
  const struct {
    QStringList arguments;
    const char* named;
  } cases[] = {
      {{"Corvane", "--flash"}, "flash"},
      {{"Corvane", "image.bin"}, "image.bin"},
      {{"Corvane", "--version", "image.bin"}, "image.bin"},
      {{"Corvane", "-v"}, "'v'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const OptionsRun run = RunWith(c.arguments);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.startsWith("Corvane: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
  }
}

}  // namespace
}  // namespace corvane::testing
