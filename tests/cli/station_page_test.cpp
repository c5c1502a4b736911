// SPDX-License-Identifier: Apache-2.0
// flash --station --serve as the command line takes it: a page address that
// cannot be had ends the command before any camera is touched (exit 73), and
// --serve means nothing without --station.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cli_process.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

// A port on loopback that another program holds.
class HeldPort {
 public:
  HeldPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 1);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~HeldPort() { close(fd_); }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;
  std::string Port() const { return std::to_string(port_); }

 private:
  int fd_;
  std::uint16_t port_ = 0;
};

TEST(StationPage, APortInUseIsRefusedBeforeAnyCameraIsTouched) {
  ScratchDir dir;
  const std::string image = dir.Write("family2.bin", SealedImage(2));
  const HeldPort held;
  const std::string log = dir.Path("station.log");
  const CliRun run = RunCli({"--simulate=7:2", "--virtual-time", "flash", "--station", "--log", log,
                             "--serve", "127.0.0.1:" + held.Port(), image});
  EXPECT_EQ(run.exitCode, 73) << run.err;
  EXPECT_NE(run.err.find("cannot serve the station's page on 127.0.0.1:" + held.Port() +
                         ": the port is in use by another program"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("hint: give another port with --serve"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("camera 7"), std::string::npos) << run.out;
  EXPECT_TRUE(dir.Read("station.log").empty()) << "no camera run was logged";
}

TEST(StationPage, RefusesAServeAddressThatIsNotOne) {
  ScratchDir dir;
  const std::string image = dir.Write("family2.bin", SealedImage(2));
  struct Case {
    std::vector<std::string> options;
    const char* said;
  };
  const std::vector<Case> cases = {
      {{"--serve", "8080"}, "--serve requires --station"},
      {{"--all", "--serve", "8080"}, "--serve requires --station"},
      {{"--station", "--serve", "http://x:1"}, "give PORT, ADDRESS:PORT or [IPv6]:PORT"},
      {{"--station", "--serve", "127.0.0.1:65536"}, "give PORT, ADDRESS:PORT or [IPv6]:PORT"},
      {{"--station", "--serve", "[::1]"}, "give PORT, ADDRESS:PORT or [IPv6]:PORT"},
  };
  for (const Case& test : cases) {
    std::vector<std::string> arguments = {"--simulate=7:2", "flash"};
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());
    arguments.push_back(image);
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.exitCode, 64) << test.options.back() << ": " << run.err;
    EXPECT_NE(run.err.find(test.said), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace corvane::cli::test
