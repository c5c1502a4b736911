// SPDX-License-Identifier: Apache-2.0
// flash --port: which cameras a flash takes by where they sit, and the
// refusals of port paths that name nothing or are no port paths at all.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "cli_process.h"
#include "expect_message.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

// Four cameras of the image's family: at 1-1, 1-2, 3-1.4 and 1-4.
constexpr const char* kCameras = "--simulate=1:2,2:2,3:2:port=3-1.4,4:2";

// The port paths whose camera ended with a verified result line.
std::set<std::string> VerifiedPorts(const std::string& out) {
  std::set<std::string> ports;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) {
    // Each line has to be JSON: parse throws on anything else, which fails the test instead of
    // skipping the line.
    const auto event = nlohmann::json::parse(line);
    // The outcome is looked up only on result lines, because && stops at the first test for other
    // events.
    if (event["event"] == "result" && event["outcome"] == "verified") {
      ports.insert(event["portPath"].get<std::string>());
    }
  }
  return ports;
}

// The options go between the fixed arguments and the image path; flashed is the exact set of ports
// that must verify, so one camera too many fails a case as surely as one missing.
struct PortCase {
  const char* name;
  std::vector<std::string> options;
  std::set<std::string> flashed;
};

TEST(Port, FlashesOnlyTheCamerasOnTheGivenPorts) {
  ScratchDir dir;
  const std::string image = dir.Write("image.bin", SealedImage(2));
  // A port without a camera does no harm while another one matches: 1-2 with 2-9 flashes 1-2 and
  // still exits with 0. Both spellings, "--port X" and "--port=X", occur here.
  const PortCase cases[] = {
      {"one camera by its port", {"--port", "3-1.4"}, {"3-1.4"}},
      {"one of the ports has no camera", {"--port", "1-2", "--port", "2-9"}, {"1-2"}},
      {"the camera on the port named by --device too", {"--port=1-2", "--device", "2"}, {"1-2"}},
      {"--all on two ports", {"--all", "--port", "1-1", "--port", "3-1.4"}, {"1-1", "3-1.4"}},
      {"--all without --port", {"--all"}, {"1-1", "1-2", "3-1.4", "1-4"}},
  };
  for (const PortCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = {kCameras, "--virtual-time", "flash", "--json"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(image);
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(VerifiedPorts(run.out), c.flashed) << run.out;
  }
}

struct PortRefusal {
  std::vector<std::string> options;
  int exitCode;
  const char* message;
};

TEST(Port, RefusesPortsThatNameNoCameraOrNoPort) {
  ScratchDir dir;
  const std::string image = dir.Write("image.bin", SealedImage(2));
  // Exit code 69 means none of the ports has a camera, and the message lists them in the order
  // given; 1-1.1 does not match the camera at 1-1. Two matching ports without --all are ambiguous,
  // hence 64. --port and --device must agree on one camera: device 2 sits at 1-2, so asking for it
  // at 1-1 gives 68. A malformed path is refused even beside a valid one.
  const PortRefusal cases[] = {
      {{"--port", "1-9"}, 69, "no camera is attached at port 1-9"},
      {{"--all", "--port", "2-1", "--port", "1-1.1"},
       69,
       "no camera is attached at port 2-1, 1-1.1"},
      {{"--port", "1-1", "--port", "1-2"}, 64, "several cameras are attached (1, 2)"},
      {{"--port", "1-1", "--device", "2"}, 68, "no camera with deviceNumber 2 is attached"},
      {{"--port", "1"}, 64, "--port \"1\" is not a port path"},
      {{"--all", "--port", "1-4.0"}, 64, "--port \"1-4.0\" is not a port path"},
      {{"--port", "1-1", "--port", "bus1-1"}, 64, "--port \"bus1-1\" is not a port path"},
  };
  for (const PortRefusal& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    std::vector<std::string> arguments = {kCameras, "--virtual-time", "flash"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(image);
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    ExpectOneMessage(run, c.message);
    // Empty standard output shows that the refusal came before any progress was printed.
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace corvane::cli::test
