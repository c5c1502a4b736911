// SPDX-License-Identifier: Apache-2.0
// corvane-cli.exe driver install, status and remove in the test prefix, as
// an administrator runs them (Wine runs every program elevated; no camera
// is attached, and Wine's DiInstallDriverW binds nothing).
#include <gtest/gtest.h>

#include "cli/driver/driver_store_win32.h"
#include "cli/driver/signing_certificate_win32.h"
#include "cli_run.h"

namespace corvane::cli {
namespace {

using test::CliRun;
using test::RunCli;

bool Says(const CliRun& run, const std::string& text) {
  return run.out.find(text) != std::string::npos;
}

TEST(DriverRoundTripTest, InstallThenRemoveLeavesNothing) {
  const CliRun install = RunCli({"driver", "install"});
  ASSERT_EQ(install.exitCode, 0) << install.err;
  EXPECT_TRUE(Says(install, "driver package ")) << install.out;
  EXPECT_TRUE(Says(install, "no camera is attached: Windows binds WinUSB when one is plugged in"))
      << install.out;
  EXPECT_FALSE(OurInfsInInfFolder().empty());

  const CliRun remove = RunCli({"driver", "remove"});
  ASSERT_EQ(remove.exitCode, 0) << remove.err;
  EXPECT_TRUE(Says(remove, "removed the signing certificate")) << remove.out;
  EXPECT_TRUE(OurInfsInInfFolder().empty());
  EXPECT_EQ(DistrustOnThisMachine(), 0) << "a certificate was left in the stores";

  const CliRun again = RunCli({"driver", "remove"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(Says(again, "the camera driver was not installed")) << again.out;
}

}  // namespace
}  // namespace corvane::cli
