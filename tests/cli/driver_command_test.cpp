// SPDX-License-Identifier: Apache-2.0
// `driver` as a user runs it: on Linux a status that says no driver is
// needed and a refusal of install and remove; on Windows (under Wine, where
// no camera is attached) a status that finds none.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_run.h"

namespace corvane::cli::test {
namespace {

#ifdef _WIN32
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

TEST(DriverCommand, StatusSaysWhetherADriverIsNeeded) {
  const CliRun text = RunCli({"driver", "status"});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  const char* expected = kOnWindows ? "no device with the camera's USB ids"
                                    : "Linux needs no driver: the udev rule 70-corvane.rules";
  EXPECT_NE(text.out.find(expected), std::string::npos) << text.out;

  const CliRun json = RunCli({"driver", "status", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const auto document = nlohmann::json::parse(json.out);
  EXPECT_EQ(document["driverNeeded"], kOnWindows);
  EXPECT_EQ(document["interfaces"], nlohmann::json::array());
}

TEST(DriverCommand, InstallAndRemoveRefusedOffWindows) {
  if (kOnWindows) GTEST_SKIP() << "they change the prefix: tests/cli/driver covers their parts";
  for (const char* command : {"install", "remove"}) {
    SCOPED_TRACE(command);
    const CliRun run = RunCli({"driver", command});
    EXPECT_EQ(run.exitCode, 69);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("driver install and driver remove are for Windows only"),
              std::string::npos)
        << run.err;
  }
  EXPECT_EQ(RunCli({"driver"}).exitCode, 64);
}

}  // namespace
}  // namespace corvane::cli::test
