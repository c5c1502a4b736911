// SPDX-License-Identifier: Apache-2.0
// The window programs where they cannot or need not open their window: an
// option that prints and ends them, or no display to open on.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "ui/display_check.h"

namespace corvane::testing {
namespace {

TEST(DisplayCheck, ADisplayServerOrAPlatformThatNeedsNone) {
  const struct {
    const char* display;
    const char* wayland;
    const char* platform;
    bool available;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},       {"", "", "", false},
      {":0", nullptr, nullptr, true},           {nullptr, "wayland-0", nullptr, true},
      {nullptr, nullptr, "offscreen", true},    {nullptr, nullptr, "linuxfb:fb=/dev/fb0", true},
      {nullptr, nullptr, "xcb", false},         {nullptr, nullptr, "wayland-egl", false},
      {nullptr, nullptr, "wayland;xcb", false}, {":0", nullptr, "xcb", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.display ? c.display : "-") + " " + (c.wayland ? c.wayland : "-") +
                 " " + (c.platform ? c.platform : "-"));
    EXPECT_EQ(DisplayAvailable(c.display, c.wayland, c.platform), c.available);
  }
}

struct ProgramRun {
  int exitCode;
  QString out;
  QString err;
};

// Runs `program` without any display, so that a window it opened would
// end it with Qt's abort instead of waiting for a click.
ProgramRun RunWithoutDisplay(const QString& program, const QStringList& arguments,
                             const QString& platform = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(name);
  }
  if (!platform.isEmpty()) environment.insert("QT_QPA_PLATFORM", platform);
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(-1));
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

const QString kNoDisplay = QStringLiteral(
    ": no display: Corvane needs a desktop session; corvane-cli does the same update from a "
    "terminal\n");

TEST(WindowStart, WithoutADisplayTheProgramsSaySoAndExit69) {
  const struct {
    const char* program;
    const char* platform;
  } cases[] = {
      {CORVANE_DEMO_PATH, ""},
      {CORVANE_DEMO_PATH, "xcb"},
#ifdef CORVANE_WINDOW_PATH
      {CORVANE_WINDOW_PATH, ""},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.platform);
    const ProgramRun run = RunWithoutDisplay(c.program, {}, c.platform);
    EXPECT_EQ(run.exitCode, 69) << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.endsWith(kNoDisplay)) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
  }
}

TEST(WindowStart, TheDemoTakesTheWindowsOptions) {
  const ProgramRun help = RunWithoutDisplay(CORVANE_DEMO_PATH, {"--help"});
  EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
  EXPECT_TRUE(help.out.contains("--version")) << help.out.toStdString();
  const ProgramRun version = RunWithoutDisplay(CORVANE_DEMO_PATH, {"-V"});
  EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
  EXPECT_EQ(version.out, "corvane-demo " CORVANE_PROJECT_VERSION "\n");
}

}  // namespace
}  // namespace corvane::testing
