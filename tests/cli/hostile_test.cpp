// SPDX-License-Identifier: Apache-2.0
// corvane-cli run as a hostile script would run it: outputs that are no
// regular files, names that are no UTF-8, output that cannot be written,
// limits and signals in the middle of writing. Each case says how the run
// must end and what it must leave behind.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "cli_process.h"
#include "expect_message.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

struct Hostile {
  const char* name;
  std::function<void(const ScratchDir&)> prepare;  // beyond raw.bin and image.bin
  std::vector<std::string> arguments;              // "@NAME" is NAME in the scratch directory
  Surroundings surroundings;                       // "@NAME" in environment values too
  std::function<void(RunningCli&, const ScratchDir&)> during;  // while it runs
  int exitCode;                                                // -1 when a signal ends it
  int signal;                                                  // the signal that ends it, or 0
  const char* message;  // one line on stderr; nullptr for none
  std::function<void(const ScratchDir&, const CliRun&)> verify;
};

std::string InDir(const ScratchDir& dir, const std::string& text) {
  return text.rfind('@', 0) == 0 ? dir.Path(text.substr(1)) : text;
}

void MakeFifo(const ScratchDir& dir, const std::string& name) {
  ASSERT_EQ(::mkfifo(dir.Path(name).c_str(), 0644), 0);
}

void MakeSocket(const ScratchDir& dir, const std::string& name) {
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string path = dir.Path(name);
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(sock);
}

// Waits until the preloaded fsync holds the child (see hold_fsync.cpp).
bool WaitForHold(const std::string& pipe) {
  const int descriptor = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  pollfd poll = {descriptor, POLLIN, 0};
  const bool held = descriptor >= 0 && ::poll(&poll, 1, 60000) == 1;
  ::close(descriptor);
  return held;
}

std::function<void(RunningCli&, const ScratchDir&)> SignalWhenHeld(int signal) {
  return [signal](RunningCli& cli, const ScratchDir& dir) {
    ASSERT_TRUE(WaitForHold(dir.Path("hold")));
    cli.Signal(signal);
  };
}

Surroundings HeldInFsync() {
  Surroundings surroundings;
  surroundings.environment = {{"LD_PRELOAD", HOLD_FSYNC_PATH}, {"CORVANE_HOLD_FSYNC", "@hold"}};
  return surroundings;
}

// Seal's writes into the scratch directory fail with `error` after a few
// bytes (see fail_write.cpp).
Surroundings FailingWrites(const std::string& error) {
  Surroundings surroundings;
  surroundings.environment = {{"LD_PRELOAD", FAIL_WRITE_PATH},
                              {"CORVANE_FAIL_WRITE", error},
                              {"CORVANE_FAIL_WRITE_DIR", "@"}};
  return surroundings;
}

// An older OUT that a failed seal must leave as it was.
const std::vector<std::uint8_t> kOlderOut(40, 0x5A);

void OlderOutStaysAlone(const ScratchDir& dir, const CliRun&) {
  EXPECT_EQ(dir.Names(), (Names{"image.bin", "out.bin", "raw.bin"}));
  EXPECT_EQ(dir.Read("out.bin"), kOlderOut);
}

Surroundings StdoutTo(const std::string& path) {
  Surroundings surroundings;
  surroundings.stdoutFile = path;
  return surroundings;
}

Surroundings ClosedStdout() {
  Surroundings surroundings;
  surroundings.closedStdout = true;
  return surroundings;
}

Surroundings FileSizeLimit(long bytes) {
  Surroundings surroundings;
  surroundings.fileSizeLimit = bytes;
  return surroundings;
}

auto NamesAre(Names names) {
  return [names](const ScratchDir& dir, const CliRun&) { EXPECT_EQ(dir.Names(), names); };
}

std::function<void(const ScratchDir&)> Fifo(const std::string& name) {
  return [name](const ScratchDir& dir) { MakeFifo(dir, name); };
}

std::function<void(const ScratchDir&)> Link(const std::string& name, const std::string& to) {
  return [name, to](const ScratchDir& dir) { fs::create_symlink(InDir(dir, to), dir.Path(name)); };
}

std::vector<std::string> Seal(const std::string& out) {
  return {"seal", "--family", "1", "@raw.bin", out};
}

Surroundings StdinText(const std::string& text) {
  Surroundings surroundings;
  surroundings.stdinText = text;
  return surroundings;
}

Surroundings StdinImage() {
  const auto image = SealedImage(2);
  return StdinText(std::string(image.begin(), image.end()));
}

Surroundings FullStdoutPipe() {
  Surroundings surroundings;
  surroundings.fullStdoutPipe = true;
  return surroundings;
}

// Before the download: the child is held at its first line of output.
std::function<void(RunningCli&, const ScratchDir&)> SignalBeforeDownload(int signal) {
  return [signal](RunningCli& cli, const ScratchDir&) {
    ASSERT_TRUE(cli.WaitForHandler(signal));
    cli.Signal(signal);
  };
}

// While the camera programs (for a minute, on the real clock).
std::function<void(RunningCli&, const ScratchDir&)> SignalWhileProgramming(
    std::vector<int> signals) {
  return [signals](RunningCli& cli, const ScratchDir&) {
    ASSERT_TRUE(cli.WaitForOutput("Waiting while the camera programs"));
    for (const int signal : signals) {
      cli.Signal(signal);
      if (signal == SIGINT) {
        ASSERT_TRUE(cli.WaitForError("an update is in progress"));
      }
    }
  };
}

// Reads the capture named pipe to its end.
void Drain(int pipe) {
  ::fcntl(pipe, F_SETFL, ::fcntl(pipe, F_GETFL) & ~O_NONBLOCK);
  char buffer[65536];
  while (::read(pipe, buffer, sizeof buffer) > 0) {
  }
  ::close(pipe);
}

// The download or read-back of a 1 MiB image cannot end while the capture
// pipe (64 KiB) is not read: the child waits between two transfers.
std::function<void(RunningCli&, const ScratchDir&)> SignalWhileHeldAt(const std::string& stage,
                                                                      std::vector<int> signals) {
  return [stage, signals](RunningCli& cli, const ScratchDir& dir) {
    const int pipe = ::open(dir.Path("capture").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    if (stage == "Reading the flash back") {
      char buffer[65536];
      pollfd poll = {pipe, POLLIN, 0};
      while (cli.Running() && cli.Stdout().find(stage) == std::string::npos) {
        if (::poll(&poll, 1, 10) == 1 && ::read(pipe, buffer, sizeof buffer) <= 0) break;
        cli.ReadAvailable();
      }
    }
    ASSERT_TRUE(cli.WaitForOutput(stage));
    for (const int signal : signals) {
      cli.Signal(signal);
      if (signal == SIGINT) {
        ASSERT_TRUE(cli.WaitForError("an update is in progress"));
      }
    }
    Drain(pipe);
  };
}

std::function<void(const ScratchDir&)> LargeImageAndCapturePipe() {
  return [](const ScratchDir& dir) {
    dir.Write("large.bin", SealedImage(2, 1 << 20));
    MakeFifo(dir, "capture");
  };
}

std::vector<std::string> FlashLarge() {
  return {"--simulate=7:2", "--virtual-time", "--capture", "@capture", "flash", "@large.bin"};
}

const std::vector<std::string> kFlashForAMinute = {"--simulate=7:2:prog=60000", "flash",
                                                   "@image.bin"};

auto EndsWithLine(std::string line) {
  return [line](const ScratchDir&, const CliRun& run) {
    EXPECT_GE(run.out.size(), line.size());
    EXPECT_EQ(run.out.substr(run.out.size() - std::min(run.out.size(), line.size())), line);
  };
}

const std::string kNotUtf8 = "im\xff\xfe.bin";

void LinkStaysALinkTo(const ScratchDir& dir, const std::string& to) {
  ASSERT_TRUE(fs::is_symlink(dir.Path("out.bin")));
  EXPECT_EQ(fs::read_symlink(dir.Path("out.bin")), InDir(dir, to));
}

const Hostile kCases[] = {
    // seal's OUT that is not a regular file is left as it is.
    {"seal onto a named pipe",
     Fifo("out.bin"),
     Seal("@out.bin"),
     {},
     {},
     73,
     0,
     "is a named pipe, not a regular file",
     [](const ScratchDir& dir, const CliRun&) {
       EXPECT_TRUE(fs::is_fifo(dir.Path("out.bin")));
       EXPECT_EQ(dir.Names(), (Names{"image.bin", "out.bin", "raw.bin"}));
     }},
    {"seal onto a socket",
     [](const ScratchDir& dir) { MakeSocket(dir, "out.bin"); },
     Seal("@out.bin"),
     {},
     {},
     73,
     0,
     "is a socket, not a regular file",
     [](const ScratchDir& dir, const CliRun&) { EXPECT_TRUE(fs::is_socket(dir.Path("out.bin"))); }},
    {"seal onto a link to a device node",
     Link("out.bin", "/dev/null"),
     Seal("@out.bin"),
     {},
     {},
     73,
     0,
     "leads to /dev/null, a character device, not a regular file",
     [](const ScratchDir& dir, const CliRun&) {
       LinkStaysALinkTo(dir, "/dev/null");
       EXPECT_TRUE(fs::is_character_file("/dev/null"));
     }},
    {"seal onto a link to a missing file",
     Link("out.bin", "@gone.bin"),
     Seal("@out.bin"),
     {},
     {},
     73,
     0,
     "symbolic link that leads nowhere",
     [](const ScratchDir& dir, const CliRun&) {
       LinkStaysALinkTo(dir, "@gone.bin");
       EXPECT_EQ(dir.Names(), (Names{"image.bin", "out.bin", "raw.bin"}));
     }},
    {"seal onto a link to a file writes the file",
     [](const ScratchDir& dir) {
       dir.Write("target.bin", {1, 2, 3});
       fs::create_symlink(dir.Path("target.bin"), dir.Path("out.bin"));
     },
     Seal("@out.bin"),
     {},
     {},
     0,
     0,
     nullptr,
     [](const ScratchDir& dir, const CliRun&) {
       LinkStaysALinkTo(dir, "@target.bin");
       EXPECT_EQ(dir.Read("target.bin").size(), UnsealedImage(1).size() + 4);
       EXPECT_EQ(dir.Names(), (Names{"image.bin", "out.bin", "raw.bin", "target.bin"}));
     }},
    // An interrupted or limited seal leaves no temporary file behind.
    {"seal under a file-size limit",
     {},
     Seal("@out.bin"),
     FileSizeLimit(100),
     {},
     73,
     0,
     "File too large",
     NamesAre({"image.bin", "raw.bin"})},
    {"seal onto a full disk",
     [](const ScratchDir& dir) { dir.Write("out.bin", kOlderOut); },
     Seal("@out.bin"),
     FailingWrites("ENOSPC"),
     {},
     73,
     0,
     "No space left on device",
     OlderOutStaysAlone},
    {"seal beyond the file system's file size",
     [](const ScratchDir& dir) { dir.Write("out.bin", kOlderOut); },
     Seal("@out.bin"),
     FailingWrites("EFBIG"),
     {},
     73,
     0,
     "File too large",
     OlderOutStaysAlone},
    {"SIGINT while seal writes", Fifo("hold"), Seal("@out.bin"), HeldInFsync(),
     SignalWhenHeld(SIGINT), -1, SIGINT, nullptr, NamesAre({"hold", "image.bin", "raw.bin"})},
    {"SIGTERM while seal writes", Fifo("hold"), Seal("@out.bin"), HeldInFsync(),
     SignalWhenHeld(SIGTERM), -1, SIGTERM, nullptr, NamesAre({"hold", "image.bin", "raw.bin"})},
    {"SIGHUP while seal writes", Fifo("hold"), Seal("@out.bin"), HeldInFsync(),
     SignalWhenHeld(SIGHUP), -1, SIGHUP, nullptr, NamesAre({"hold", "image.bin", "raw.bin"})},
    // Inputs that are no regular files are named as such, and - is stdin.
    {"check a named pipe",
     Fifo("in.bin"),
     {"check", "@in.bin"},
     {},
     {},
     66,
     0,
     "in.bin is not a regular file (it is a named pipe)",
     {}},
    {"flash from a named pipe",
     Fifo("in.bin"),
     {"--simulate=7:2", "flash", "@in.bin"},
     {},
     {},
     66,
     0,
     "is not a regular file (it is a named pipe)",
     [](const ScratchDir&, const CliRun& run) { EXPECT_EQ(run.out, ""); }},
    {"seal from a named pipe",
     Fifo("in.bin"),
     {"seal", "--family", "1", "@in.bin", "@out.bin"},
     {},
     {},
     66,
     0,
     "is not a regular file",
     NamesAre({"image.bin", "in.bin", "raw.bin"})},
    {"check /dev/stdin on a pipe",
     {},
     {"check", "/dev/stdin"},
     StdinText("image"),
     {},
     66,
     0,
     "/dev/stdin is not a regular file",
     {}},
    {"check - reads stdin",
     {},
     {"check", "--json", "-"},
     StdinImage(),
     {},
     0,
     0,
     nullptr,
     [](const ScratchDir&, const CliRun& run) {
       const auto verdict = nlohmann::json::parse(run.out, nullptr, false);
       EXPECT_EQ(verdict["file"], "-");
       EXPECT_EQ(verdict["intact"], true);
     }},
    {"check - on empty stdin",
     {},
     {"check", "-"},
     StdinText(""),
     {},
     65,
     0,
     "standard input is empty",
     {}},
    // File names that are not UTF-8 come out as they are.
    {"check --json on a name that is not UTF-8",
     [](const ScratchDir& dir) { dir.Write(kNotUtf8, SealedImage(2)); },
     {"check", "--json", "@" + kNotUtf8},
     {},
     {},
     0,
     0,
     nullptr,
     [](const ScratchDir& dir, const CliRun& run) {
       const auto verdict = nlohmann::json::parse(run.out, nullptr, false);
       ASSERT_TRUE(verdict.is_object()) << run.out;
       const std::string path = dir.Path(kNotUtf8);
       EXPECT_EQ(verdict["file"],
                 path.substr(0, path.size() - kNotUtf8.size()) + "im\uFFFD\uFFFD.bin");
       EXPECT_EQ(verdict["file_bytes"],
                 nlohmann::json(std::vector<unsigned char>(path.begin(), path.end())));
       EXPECT_EQ(verdict["intact"], true);
     }},
    // Output that does not arrive is a failure.
    {"check --json onto a full disk",
     {},
     {"check", "--json", "@image.bin"},
     StdoutTo("/dev/full"),
     {},
     75,
     0,
     "cannot write to standard output",
     {}},
    {"list onto a full disk",
     {},
     {"--simulate", "list"},
     StdoutTo("/dev/full"),
     {},
     75,
     0,
     "cannot write to standard output",
     {}},
    {"check with stdout closed",
     {},
     {"check", "@image.bin"},
     ClosedStdout(),
     {},
     75,
     0,
     "standard output is closed",
     {}},
    {"list --json with stdout closed",
     {},
     {"--simulate", "list", "--json"},
     ClosedStdout(),
     {},
     75,
     0,
     "standard output is closed",
     {}},
    {"a failing check keeps its own code when stdout is closed",
     {},
     {"check", "@raw.bin"},
     ClosedStdout(),
     {},
     65,
     0,
     nullptr,
     {}},
    {"flash --all with a device that did not answer keeps its code when stdout is closed",
     {},
     {"--simulate=1:2,5:2:mute", "--virtual-time", "flash", "--all", "@image.bin"},
     ClosedStdout(),
     {},
     76,
     0,
     nullptr,
     [](const ScratchDir&, const CliRun& run) {
       EXPECT_NE(run.err.find("1209:0001 at 1-2 is attached but gave no answer"), std::string::npos)
           << run.err;
     }},
    {"capture cut short by a file-size limit",
     {},
     {"--simulate=7:2", "--virtual-time", "--capture", "@run.pcap", "flash", "@image.bin"},
     FileSizeLimit(4096),
     {},
     75,
     0,
     "the capture",
     [](const ScratchDir&, const CliRun& run) {
       EXPECT_NE(run.out.find("Update done: "), std::string::npos);
       EXPECT_NE(run.err.find("is incomplete: File too large"), std::string::npos) << run.err;
     }},
    // A flash interrupted: at once before the download, at a step boundary after.
    {"SIGINT before the download",
     {},
     {"--simulate=7:2", "flash", "@image.bin"},
     FullStdoutPipe(),
     SignalBeforeDownload(SIGINT),
     130,
     0,
     "interrupted before the download: nothing was written to the camera",
     EndsWithLine(std::string(4096, '.'))},
    {"SIGTERM before the download",
     {},
     {"--simulate=7:2", "flash", "@image.bin"},
     FullStdoutPipe(),
     SignalBeforeDownload(SIGTERM),
     143,
     0,
     "nothing was written",
     {}},
    {"one SIGINT while downloading only warns",
     LargeImageAndCapturePipe(),
     FlashLarge(),
     {},
     SignalWhileHeldAt("Sending the image to the camera", {SIGINT}),
     0,
     0,
     "an update is in progress",
     EndsWithLine(" written to camera 7 (1-1) and verified\n")},
    {"a second SIGINT while downloading stops",
     LargeImageAndCapturePipe(),
     FlashLarge(),
     {},
     SignalWhileHeldAt("Sending the image to the camera", {SIGINT, SIGINT}),
     130,
     0,
     nullptr,
     [](const ScratchDir&, const CliRun& run) {
       EXPECT_NE(run.err.find("stopped by SIGINT: download incomplete"), std::string::npos)
           << run.err;
       EXPECT_EQ(run.out.find("Verif"), std::string::npos) << run.out;
     }},
    {"SIGTERM while downloading stops",
     LargeImageAndCapturePipe(),
     FlashLarge(),
     {},
     SignalWhileHeldAt("Sending the image to the camera", {SIGTERM}),
     143,
     0,
     "stopped by SIGTERM: download incomplete",
     {}},
    {"SIGINT twice while programming stops",
     {},
     kFlashForAMinute,
     {},
     SignalWhileProgramming({SIGINT, SIGINT}),
     130,
     0,
     nullptr,
     [](const ScratchDir&, const CliRun& run) {
       EXPECT_NE(run.err.find("stopped by SIGINT: programming not finished"), std::string::npos)
           << run.err;
     }},
    {"SIGTERM while programming stops",
     {},
     kFlashForAMinute,
     {},
     SignalWhileProgramming({SIGTERM}),
     143,
     0,
     "stopped by SIGTERM: programming not finished",
     {}},
    {"SIGTERM while verifying stops",
     LargeImageAndCapturePipe(),
     FlashLarge(),
     {},
     SignalWhileHeldAt("Reading the flash back", {SIGTERM}),
     143,
     0,
     "stopped by SIGTERM: not verified",
     {}},
    {"capture onto a full disk",
     {},
     {"--simulate", "--capture", "/dev/full", "list"},
     {},
     {},
     73,
     0,
     "cannot create the capture: /dev/full: No space left on device",
     {}},
};

TEST(Hostile, EachCaseEndsAsItShouldAndLeavesNothingBroken) {
  for (const Hostile& c : kCases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write("raw.bin", UnsealedImage(1));
    dir.Write("image.bin", SealedImage(2));
    if (c.prepare) c.prepare(dir);

    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) arguments.push_back(InDir(dir, argument));
    Surroundings surroundings = c.surroundings;
    for (auto& [name, value] : surroundings.environment) value = InDir(dir, value);

    RunningCli cli(CORVANE_CLI_PATH, arguments, surroundings);
    if (c.during) c.during(cli, dir);
    const CliRun run = cli.Finish();

    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.signal, c.signal);
    if (c.message) {
      ExpectOneMessage(run, c.message);
    } else if (c.exitCode == 0 || c.signal != 0) {
      EXPECT_EQ(run.err, "");
    }
    if (c.verify) c.verify(dir, run);
  }
}

}  // namespace
}  // namespace corvane::cli::test
