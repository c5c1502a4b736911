// SPDX-License-Identifier: Apache-2.0
// flash --serve as the command line takes it: a page address that cannot be
// had ends the command before any camera is touched (exit 73), --serve means
// nothing without --station or --all, and flash --all's page shows its
// cameras' runs up to the end of the command.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../web/raw_client.h"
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
  for (const char* cameras : {"--station", "--all"}) {
    SCOPED_TRACE(cameras);
    const std::string name = std::string(cameras).substr(2) + ".log";
    const std::string log = dir.Path(name);
    const CliRun run = RunCli({"--simulate=7:2", "--virtual-time", "flash", cameras, "--log", log,
                               "--serve", "127.0.0.1:" + held.Port(), image});
    EXPECT_EQ(run.exitCode, 73) << run.err;
    EXPECT_NE(run.err.find("cannot serve the station's page on 127.0.0.1:" + held.Port() +
                           ": the port is in use by another program"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("hint: give another port with --serve"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("camera 7"), std::string::npos) << run.out;
    EXPECT_TRUE(dir.Read(name).empty()) << "no camera run was logged";
  }
}

TEST(StationPage, RefusesAServeAddressThatIsNotOne) {
  ScratchDir dir;
  const std::string image = dir.Write("family2.bin", SealedImage(2));
  struct Case {
    std::vector<std::string> options;
    const char* said;
  };
  const std::vector<Case> cases = {
      {{"--serve", "8080"}, "--serve requires --station or --all"},
      {{"--all", "--serve", "http://x:1"}, "give PORT, ADDRESS:PORT or [IPv6]:PORT"},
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

// The page's port, from the line that gives its address on stderr.
std::uint16_t PagePort(RunningCli& cli) {
  const std::string url = "the station's page is at http://127.0.0.1:";
  if (!cli.WaitForError(url) || !cli.WaitForError("/\n")) return 0;
  const std::string& err = cli.Stderr();
  return static_cast<std::uint16_t>(std::stoi(err.substr(err.find(url) + url.size())));
}

// Waits until the child's printing thread is held on `pipe` (see
// hold_at_write.cpp); a minute at most, so that a hang fails.
bool WaitForHold(const std::string& pipe) {
  const int descriptor = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  pollfd poll = {descriptor, POLLIN, 0};
  const bool held = descriptor >= 0 && ::poll(&poll, 1, 60000) == 1;
  ::close(descriptor);
  return held;
}

// Lets the held thread go on.
void Release(const std::string& pipe) {
  ::close(::open(pipe.c_str(), O_WRONLY));
}

nlohmann::json Status(std::uint16_t port) {
  web::test::RawClient client(port);
  client.Send("GET /status.json HTTP/1.1\r\n\r\n");
  const std::string response = client.ReadToClose();
  const std::size_t body = response.find("\r\n\r\n");
  return body == std::string::npos ? nlohmann::json()
                                   : nlohmann::json::parse(response.substr(body + 4));
}

// flash --all held just as its summary is printed (see hold_at_write.cpp): the page has every
// camera's tile (in the order of --port), verdict and count, and the run
// finished; a browser still following the page does not keep the command.
TEST(StationPage, ShowsTheCamerasOfAllToTheEnd) {
  ScratchDir dir;
  const std::string image = dir.Write("family2.bin", SealedImage(2));
  const std::string hold = dir.Path("hold");
  ASSERT_EQ(::mkfifo(hold.c_str(), 0600), 0);
  Surroundings surroundings;
  surroundings.environment = {{"LD_PRELOAD", HOLD_AT_WRITE_PATH},
                              {"CORVANE_HOLD_AT_WRITE", R"("event":"summary")"},
                              {"CORVANE_HOLD_PIPE", hold}};
  RunningCli cli(CORVANE_CLI_PATH,
                 {"--simulate=1:2,2:1,3:2:flip=3,4:2:mute", "--virtual-time", "flash", "--all",
                  "--json", "--port", "1-3", "--port", "1-1", "--port", "1-2", "--port", "1-4",
                  "--serve", "127.0.0.1:0", image},
                 surroundings);
  const std::uint16_t port = PagePort(cli);
  ASSERT_NE(port, 0) << cli.Stderr();
  ASSERT_TRUE(WaitForHold(hold)) << cli.Stderr();

  const nlohmann::json status = Status(port);
  EXPECT_EQ(status["state"], "finished") << status.dump();
  EXPECT_EQ(status["image"]["family"], 2);
  struct Tile {
    const char* port;
    nlohmann::json deviceNumber;
    const char* outcome;
  };
  const std::vector<Tile> tiles = {{"1-3", 3, "failed"},
                                   {"1-1", 1, "verified"},
                                   {"1-2", 2, "skipped"},
                                   {"1-4", nullptr, "failed"}};
  ASSERT_EQ(status["slots"].size(), tiles.size()) << status.dump();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const nlohmann::json& slot = status["slots"][i];
    EXPECT_EQ(slot["portPath"], tiles[i].port) << slot.dump();
    EXPECT_EQ(slot["verdict"]["outcome"], tiles[i].outcome) << slot.dump();
    if (!tiles[i].deviceNumber.is_null()) {
      EXPECT_EQ(slot["camera"]["deviceNumber"], tiles[i].deviceNumber) << slot.dump();
    }
  }
  EXPECT_EQ(status["slots"][0]["verdict"]["exitCode"], 74);
  const nlohmann::json& counts = status["counts"];
  EXPECT_EQ(counts["verified"], 1);
  EXPECT_EQ(counts["failed"], 2);
  EXPECT_EQ(counts["skipped"], 1);
  EXPECT_EQ(status["verdicts"].size(), tiles.size());

  web::test::RawClient browser(port);
  browser.Send("GET /events HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(browser.ReadUntil("retry:")) << browser.Received();
  Release(hold);
  const CliRun run = cli.Finish();
  EXPECT_EQ(run.exitCode, 74) << run.err;
  EXPECT_NE(run.out.find(R"("event":"summary")"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace corvane::cli::test
