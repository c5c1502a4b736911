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
#include <sstream>

#include "cli_process.h"
#include "expect_message.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

// One run of the program and what is expected of it. The entries of kCases fill the fields by
// position, so a field added or moved here shifts the meaning of each entry. An empty function
// means that the step is skipped.
struct Hostile {
  const char* name;
  std::function<void(const ScratchDir&)> prepare;  // beyond raw.bin and image.bin
  std::vector<std::string> arguments;              // "@NAME" is NAME in the scratch directory
  // Only the arguments and the environment values are expanded by the test; other paths in here,
  // such as the file for stdout, are used as they stand.
  Surroundings surroundings;                       // "@NAME" in environment values too
  // Called between the start of the child and Finish, so it may wait for output and send signals,
  // but must leave the child able to end.
  std::function<void(RunningCli&, const ScratchDir&)> during;  // while it runs
  int exitCode;                                                // -1 when a signal ends it
  int signal;                                                  // the signal that ends it, or 0
  // With nullptr, stderr must be empty if the run succeeds or dies of a signal. A run that fails
  // with an exit code is then judged by verify alone, which suits runs that print more than one
  // message.
  const char* message;  // one line on stderr; nullptr for none
  std::function<void(const ScratchDir&, const CliRun&)> verify;
};

// The search from position 0 looks at the first character alone, so an @ further on is left as it
// is. "@sub/../l.jsonl" is expanded, "/dev/null" is not, and a bare "@" asks for the path of an
// empty name, which the cases use for the scratch directory itself.
std::string InDir(const ScratchDir& dir, const std::string& text) {
  return text.rfind('@', 0) == 0 ? dir.Path(text.substr(1)) : text;
}

// ASSERT leaves just this helper, not its caller: the failure is recorded and the test goes on to
// start the child.
void MakeFifo(const ScratchDir& dir, const std::string& name) {
  ASSERT_EQ(::mkfifo(dir.Path(name).c_str(), 0644), 0);
}

void MakeSocket(const ScratchDir& dir, const std::string& name) {
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string path = dir.Path(name);
  // Strictly less, so that one byte is left for the terminating zero. The zero comes from the
  // initialisation of address, as string::copy does not add one.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  // Binding is what creates the socket's file, and closing the descriptor does not remove it, so
  // the node stays for seal to find.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(sock);
}

// Waits until the preloaded fsync holds the child (see hold_fsync.cpp).
bool WaitForHold(const std::string& pipe) {
  // Opening a named pipe for writing waits for a reader, so the child stays in its open until this
  // one. O_NONBLOCK lets the reader open at once, even if the child has not come that far.
  const int descriptor = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  pollfd poll = {descriptor, POLLIN, 0};
  // The child's byte makes the pipe readable; after 60 seconds without it poll returns 0 and the
  // caller's assertion fails instead of the test hanging.
  const bool held = descriptor >= 0 && ::poll(&poll, 1, 60000) == 1;
  ::close(descriptor);
  return held;
}

// The signal cannot come too early: the preloaded fsync blocks the three signals before it writes
// its byte, so one sent right after the byte stays pending until the child waits for it.
std::function<void(RunningCli&, const ScratchDir&)> SignalWhenHeld(int signal) {
  return [signal](RunningCli& cli, const ScratchDir& dir) {
    ASSERT_TRUE(WaitForHold(dir.Path("hold")));
    cli.Signal(signal);
  };
}

// The name "hold" has to agree in three places: here, in the Fifo("hold") that prepares the case,
// and in SignalWhenHeld, which opens the other end.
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

// The exact list of names shows that no temporary file was left, and the 40 old bytes show that
// OUT was not touched before the new content was complete.
void OlderOutStaysAlone(const ScratchDir& dir, const CliRun&) {
  EXPECT_EQ(dir.Names(), (Names{"image.bin", "out.bin", "raw.bin"}));
  EXPECT_EQ(dir.Read("out.bin"), kOlderOut);
}

// The path is not expanded, so "@" has no meaning here; the cases pass the absolute /dev/full,
// where each write fails for want of space.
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

// The cases expect the limit to show as a failed write and an ordinary exit code, 73 for seal and
// 75 for the capture, not as a death by signal.
Surroundings FileSizeLimit(long bytes) {
  Surroundings surroundings;
  surroundings.fileSizeLimit = bytes;
  return surroundings;
}

// Compares the whole listing, so a stray temporary file or an output created too soon fails the
// case. The names are compared in order and are therefore written alphabetically. They are
// captured by copy because the closure outlives the call.
auto NamesAre(Names names) {
  return [names](const ScratchDir& dir, const CliRun&) { EXPECT_EQ(dir.Names(), names); };
}

std::function<void(const ScratchDir&)> Fifo(const std::string& name) {
  return [name](const ScratchDir& dir) { MakeFifo(dir, name); };
}

// The target goes through InDir and the link's own name does not, so "@gone.bin" leads into the
// scratch directory and "/dev/null" out of it. The target need not exist.
std::function<void(const ScratchDir&)> Link(const std::string& name, const std::string& to) {
  return [name, to](const ScratchDir& dir) { fs::create_symlink(InDir(dir, to), dir.Path(name)); };
}

std::function<void(const ScratchDir&)> Folder(const std::string& name) {
  return [name](const ScratchDir& dir) { fs::create_directory(dir.Path(name)); };
}

// Family 1 matches raw.bin, which the test writes as an unsealed image of that family.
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
  // Built from the iterators, the string takes the full length of the image, zero bytes included;
  // a C string would end at the first of them.
  return StdinText(std::string(image.begin(), image.end()));
}

// The pipe is full before the child starts, so its first write to stdout blocks. What the test
// later reads as output begins with that filling, which is made of dots.
Surroundings FullStdoutPipe() {
  Surroundings surroundings;
  surroundings.fullStdoutPipe = true;
  return surroundings;
}

// Before the download: the child is held at its first line of output.
std::function<void(RunningCli&, const ScratchDir&)> SignalBeforeDownload(int signal) {
  return [signal](RunningCli& cli, const ScratchDir&) {
    // Before the child has installed its handler, the signal would have its default effect and
    // kill the process, and there would be no exit code 130 or 143 to check.
    ASSERT_TRUE(cli.WaitForHandler(signal));
    cli.Signal(signal);
  };
}

// While the camera programs (for a minute, on the real clock); `programming`
// is how the output says it started.
std::function<void(RunningCli&, const ScratchDir&)> SignalWhileProgramming(
    std::vector<int> signals, std::string programming = "Waiting while the camera programs") {
  return [signals, programming](RunningCli& cli, const ScratchDir&) {
    ASSERT_TRUE(cli.WaitForOutput(programming));
    for (const int signal : signals) {
      cli.Signal(signal);
      // Two SIGINTs sent back to back can merge into one, since a pending signal of this kind is
      // not queued. Waiting for the warning makes sure that the first was handled before the
      // second is sent.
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
  // With O_NONBLOCK cleared, read waits for more data and returns 0 once the child has closed its
  // end, so the loop lasts as long as the child writes the capture.
  while (::read(pipe, buffer, sizeof buffer) > 0) {
  }
  ::close(pipe);
}

// Shared by the cases and by SignalWhileHeldAt, which compares the stage with it to decide whether
// to let the download through. Other words for the same stage would leave the child held in the
// download.
const std::string kJsonVerifying = R"("stage":"verifying")";

// Until `text` is on stdout, then the signal.
std::function<void(RunningCli&, const ScratchDir&)> SignalAfterOutput(const std::string& text,
                                                                      int signal) {
  // Both values are captured by copy: the closure is kept in kCases and runs long after the call
  // that made it.
  return [text, signal](RunningCli& cli, const ScratchDir&) {
    ASSERT_TRUE(cli.WaitForOutput(text));
    cli.Signal(signal);
  };
}

// The download or read-back of a 1 MiB image cannot end while the capture
// pipe (64 KiB) is not read: the child waits between two transfers.
std::function<void(RunningCli&, const ScratchDir&)> SignalWhileHeldAt(const std::string& stage,
                                                                      std::vector<int> signals) {
  return [stage, signals](RunningCli& cli, const ScratchDir& dir) {
    // The child can open the capture for writing when the pipe has a reader. Being non-blocking,
    // this open does not wait for the child in turn.
    const int pipe = ::open(dir.Path("capture").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    // Verifying comes after the download, and the download does not finish while the pipe is full.
    // So the pipe is read until the stage is announced and then left alone, and it fills up again
    // during the read-back.
    if (stage == "Reading the flash back" || stage == kJsonVerifying) {
      char buffer[65536];
      pollfd poll = {pipe, POLLIN, 0};
      while (cli.Running() && cli.Stdout().find(stage) == std::string::npos) {
        // The wait is kept to 10 ms so that the loop keeps coming back to the child's output. A
        // read of 0 or less means that no more capture will come.
        if (::poll(&poll, 1, 10) == 1 && ::read(pipe, buffer, sizeof buffer) <= 0) break;
        // Takes in the child's output so far; without it the text that ends the loop would not
        // appear in Stdout().
        cli.ReadAvailable();
      }
    }
    ASSERT_TRUE(cli.WaitForOutput(stage));
    for (const int signal : signals) {
      cli.Signal(signal);
      // As while programming, the warning has to be seen before the next SIGINT, or the two could
      // count as one.
      if (signal == SIGINT) {
        ASSERT_TRUE(cli.WaitForError("an update is in progress"));
      }
    }
    // The child is still blocked on the full pipe; unless it is read to the end, the child cannot
    // act on the signal or finish the update, and Finish would wait in vain.
    Drain(pipe);
  };
}

std::function<void(const ScratchDir&)> LargeImageAndCapturePipe() {
  return [](const ScratchDir& dir) {
    // 1 << 20 is 1048576 bytes, sixteen times what the pipe holds, so the child is sure to block
    // within the transfer.
    dir.Write("large.bin", SealedImage(2, 1 << 20));
    MakeFifo(dir, "capture");
  };
}

// The child is held by the pipe and not by the clock, so virtual time does not take the stage away
// from the signal. "@capture" must be the pipe that LargeImageAndCapturePipe makes.
std::vector<std::string> FlashLarge() {
  return {"--simulate=7:2", "--virtual-time", "--capture", "@capture", "flash", "@large.bin"};
}
std::vector<std::string> FlashLargeJson() {
  return {"--simulate=7:2", "--virtual-time", "--capture", "@capture",
          "flash",          "--json",         "@large.bin"};
}

// Without --virtual-time, unlike FlashLarge: here real time is what keeps the camera programming
// until the signals arrive.
const std::vector<std::string> kFlashForAMinute = {"--simulate=7:2:prog=60000", "flash",
                                                   "@image.bin"};

// flash --json stopped by a signal: its last line is the result, which
// names the stop as its failure, and no stage after `lastStage` (empty:
// none at all) was announced.
auto StoppedResult(int exitCode, std::string stateLeft, std::string lastStage) {
  return [=](const ScratchDir&, const CliRun& run) {
    // Output that is nothing but filling has no first other character; the bound on the size then
    // makes the rest empty, where substr with npos would throw. With "...{" the parsing starts at
    // position 3.
    std::vector<nlohmann::json> lines;
    // Past the pipe's filling, when the test held stdout.
    std::istringstream out(
        run.out.substr(std::min(run.out.find_first_not_of('.'), run.out.size())));
    // From here on each line must be JSON; plain text mixed into the output makes parse throw and
    // fails the test.
    for (std::string line; std::getline(out, line);) lines.push_back(nlohmann::json::parse(line));
    // Must be fatal: lines.back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    std::string stage;
    for (const nlohmann::json& line : lines) {
      // Each announcement replaces the one before, so the last stage remains, or the empty string
      // if there was none.
      if (line.value("event", "") == "stage") stage = line["stage"];
    }
    EXPECT_EQ(stage, lastStage) << run.out;
    const nlohmann::json& result = lines.back();
    EXPECT_EQ(result.value("event", ""), "result") << run.out;
    // The defaults given to value() differ from what the cases expect, so an absent field fails
    // the comparison instead of throwing.
    EXPECT_EQ(result.value("outcome", ""), "stopped") << run.out;
    EXPECT_EQ(result.value("failure", ""), "stopped") << run.out;
    EXPECT_EQ(result.value("exitCode", 0), exitCode) << run.out;
    EXPECT_EQ(result.value("stateLeft", ""), stateLeft) << run.out;
  };
}

auto EndsWithLine(std::string line) {
  return [line](const ScratchDir&, const CliRun& run) {
    // Not fatal, so the next line has to cope with output that is too short: the bound makes it
    // compare all there is, where a plain subtraction would wrap round. The case with 4096 dots
    // uses this to show that nothing was printed after the pipe's filling.
    EXPECT_GE(run.out.size(), line.size());
    EXPECT_EQ(run.out.substr(run.out.size() - std::min(run.out.size(), line.size())), line);
  };
}

// The error document as the only line on stdout, saying what stderr says.
void UsageErrorDocument(const ScratchDir&, const CliRun& run) {
  // Without this the next check would pass on empty output: find returns npos, and size() - 1
  // wraps round to the same value.
  ASSERT_FALSE(run.out.empty());
  // The first line break is also the last character, which proves that there is exactly one line.
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
  const auto document = nlohmann::json::parse(run.out, nullptr, false);
  EXPECT_EQ(document["error"]["kind"], "usage") << run.out;
  EXPECT_EQ(document["error"]["exitCode"], 64) << run.out;
  EXPECT_EQ("corvane-cli: " + document["error"].value("message", "") + "\n", run.err);
}

// The bytes 0xFF and 0xFE occur in no valid UTF-8 text, yet a Linux file name may hold them. The
// dot ends the second escape, as it is not a hexadecimal digit.
const std::string kNotUtf8 = "im\xff\xfe.bin";

// Neither call follows the link, so this also works for a target that does not exist. A seal that
// renamed its temporary file onto the link itself would fail here.
void LinkStaysALinkTo(const ScratchDir& dir, const std::string& to) {
  ASSERT_TRUE(fs::is_symlink(dir.Path("out.bin")));
  EXPECT_EQ(fs::read_symlink(dir.Path("out.bin")), InDir(dir, to));
}

// Must stay below the constants it copies, such as kFlashForAMinute and kNotUtf8: objects of one
// source file are initialised in the order of their definition, and an earlier kCases would copy
// strings that do not exist yet.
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
       // Nobody reads this pipe, so an ordinary open for writing would hang; seal has to find out
       // the type of OUT first, and must not put a regular file in its place.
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
       // Replacing the link's target by a rename would leave a regular file where the device was,
       // if the test has the rights to do so.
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
       // The list has no gone.bin: seal must not create the file that the link names.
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
       // Sealing appends a checksum of four bytes, so the three old bytes of the target are gone
       // and the file is the raw image's size plus 4.
       EXPECT_EQ(dir.Read("target.bin").size(), UnsealedImage(1).size() + 4);
       EXPECT_EQ(dir.Names(), (Names{"image.bin", "out.bin", "raw.bin", "target.bin"}));
     }},
    // Two outputs that are one new file, however it is named, are refused
    // before either is created.
    {"--capture and read's OUT as one new name",
     {},
     {"--simulate=7:2", "--capture", "@c.pcap", "read", "--length", "10", "@c.pcap"},
     {},
     {},
     64,
     0,
     "--capture and OUT are the same file",
     NamesAre({"image.bin", "raw.bin"})},
    {"read's --log and OUT as one new name, through ..",
     Folder("sub"),
     {"--simulate=7:2", "read", "--log", "@l.jsonl", "--length", "10", "@sub/../l.jsonl"},
     {},
     {},
     64,
     0,
     "is a file the command reads or writes",
     NamesAre({"image.bin", "raw.bin", "sub"})},
    {"--capture and flash's --log as one new name, through a linked folder",
     Link("linked", "@"),
     {"--simulate=7:2", "--virtual-time", "--capture", "@lc.pcap", "flash", "--log",
      "@linked/lc.pcap", "@image.bin"},
     {},
     {},
     64,
     0,
     "is a file the command reads or writes",
     NamesAre({"image.bin", "linked", "raw.bin"})},
    {"--capture through a link that led nowhere, to the --log just created",
     Link("c.pcap", "@l.jsonl"),
     {"--simulate=7:2", "--virtual-time", "--capture", "@c.pcap", "flash", "--log", "@l.jsonl",
      "@image.bin"},
     {},
     {},
     64,
     0,
     "is a file the command reads or writes",
     [](const ScratchDir&, const CliRun& run) { EXPECT_EQ(run.out, ""); }},
    // A log that is no regular file is refused before any camera is touched,
    // without waiting for a reader of a named pipe.
    {"--log onto a named pipe",
     Fifo("l.jsonl"),
     {"--simulate=7:2", "read", "--log", "@l.jsonl", "--length", "10", "@out.bin"},
     {},
     {},
     73,
     0,
     "l.jsonl: it is a named pipe, not a regular file",
     [](const ScratchDir& dir, const CliRun& run) {
       // Empty output shows that the refusal came before the command reported any progress.
       EXPECT_EQ(run.out, "");
       EXPECT_TRUE(fs::is_fifo(dir.Path("l.jsonl")));
       EXPECT_EQ(dir.Names(), (Names{"image.bin", "l.jsonl", "raw.bin"}));
     }},
    {"--log onto a device node",
     {},
     {"--simulate=7:2", "--virtual-time", "flash", "--log", "/dev/full", "@image.bin"},
     {},
     {},
     73,
     0,
     "/dev/full: it is a character device, not a regular file",
     [](const ScratchDir&, const CliRun& run) { EXPECT_EQ(run.out, ""); }},
    // A wrong command line is owed --json's error document too, whether --json
    // stands before the faulty word or after it.
    {"--json and an unknown option",
     {},
     {"check", "--json", "--bogus", "@image.bin"},
     {},
     {},
     64,
     0,
     "was not expected: --bogus",
     UsageErrorDocument},
    {"--json and a value out of range",
     {},
     {"seal", "--family", "3", "--json", "@raw.bin", "@out.bin"},
     {},
     {},
     64,
     0,
     "--family: Value 3 not in range",
     UsageErrorDocument},
    {"--json and no FILE",
     {},
     {"flash", "--json"},
     {},
     {},
     64,
     0,
     "FILE is required",
     UsageErrorDocument},
    {"--json after --device with --all",
     {},
     {"--simulate", "flash", "--all", "--device", "1", "@image.bin", "--json"},
     {},
     {},
     64,
     0,
     "--device excludes --all",
     UsageErrorDocument},
    {"--json and an option without its value",
     {},
     {"read", "--json", "@out.bin", "--length"},
     {},
     {},
     64,
     0,
     "--length: 1 required",
     UsageErrorDocument},
    // More than one transfer carries is refused before any memory is taken.
    {"read --length of 2 GiB",
     {},
     {"--simulate=7:2", "read", "--length", "2147483648", "@out.bin"},
     {},
     {},
     64,
     0,
     "not in range 1 to 2147483647, the most that one transfer carries",
     [](const ScratchDir& dir, const CliRun& run) {
       // 2147483648 is one more than the limit in the message. OUT must not have been created
       // either, as the listing shows.
       EXPECT_EQ(run.out, "");
       EXPECT_EQ(dir.Names(), (Names{"image.bin", "raw.bin"}));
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
       // The JSON text must be valid UTF-8, so each of the two bad bytes becomes U+FFFD. Cutting
       // the 8 bytes of the name off the path leaves the directory with its slash.
       EXPECT_EQ(verdict["file"],
                 path.substr(0, path.size() - kNotUtf8.size()) + "im\uFFFD\uFFFD.bin");
       // The exact name is given as a list of byte values. Through unsigned char 0xFF becomes 255;
       // a signed char would make it -1 and the lists would differ.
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
       // The answer that did not come has its own exit code, 76, and the closed stdout must not
       // turn it into 75. No single message is expected, so the line about the device is searched
       // for here.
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
       // The lost capture does not stop the update: the flash is reported as done, and the exit
       // code 75 tells of the incomplete capture.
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
       // The warning after the first SIGINT and the stop after the second are both on stderr, so
       // the case cannot ask for a single message and looks for the second one here.
       EXPECT_NE(run.err.find("stopped by SIGINT: download incomplete"), std::string::npos)
           << run.err;
       // "Verif" covers both the stage and the final word, so a stopped download cannot be taken
       // for a verified one.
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
       // Once stopped while programming, the command must not go on to the next stage.
       EXPECT_EQ(run.out.find("Reading the flash back"), std::string::npos) << run.out;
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
    // The same with --json: the result line names the stop, not a failure.
    {"--json: SIGINT before the download",
     {},
     {"--simulate=7:2", "flash", "--json", "@image.bin"},
     FullStdoutPipe(),
     SignalBeforeDownload(SIGINT),
     130,
     0,
     "nothing was written",
     StoppedResult(130, "nothing written", "")},
    {"--json: SIGTERM while --wait waits",
     {},
     {"--simulate=7:2:arrive=60000", "flash", "--wait", "--json", "@image.bin"},
     {},
     SignalAfterOutput(R"("event":"waiting")", SIGTERM),
     143,
     0,
     "nothing was written",
     StoppedResult(143, "nothing written", "")},
    {"--json: SIGTERM while downloading",
     LargeImageAndCapturePipe(),
     FlashLargeJson(),
     {},
     SignalWhileHeldAt(R"("stage":"downloading")", {SIGTERM}),
     143,
     0,
     "stopped by SIGTERM: download incomplete",
     StoppedResult(143, "download incomplete", "downloading")},
    {"--json: SIGINT twice while programming",
     {},
     {"--simulate=7:2:prog=60000", "flash", "--json", "@image.bin"},
     {},
     SignalWhileProgramming({SIGINT, SIGINT}, R"("stage":"programming")"),
     130,
     0,
     nullptr,
     StoppedResult(130, "programming not finished", "programming")},
    {"--json: SIGTERM while verifying",
     LargeImageAndCapturePipe(),
     FlashLargeJson(),
     {},
     SignalWhileHeldAt(kJsonVerifying, {SIGTERM}),
     143,
     0,
     "stopped by SIGTERM: not verified",
     StoppedResult(143, "not verified", "verifying")},
    // Words as a technician meets them: the mistake named, and what to do.
    {"a mistyped command",
     {},
     {"flsh", "@image.bin"},
     {},
     {},
     64,
     0,
     "\"flsh\" is no command; did you mean flash? (see --help)",
     [](const ScratchDir&, const CliRun& run) { EXPECT_EQ(run.out, ""); }},
    {"help of a command",
     {},
     {"help", "seal"},
     {},
     {},
     0,
     0,
     nullptr,
     [](const ScratchDir&, const CliRun& run) {
       // rfind with position 0 returns 0 only if the text begins with these words.
       EXPECT_EQ(run.out.rfind("Append the checksum", 0), 0u) << run.out;
       EXPECT_NE(run.out.find("Usage: corvane-cli seal [OPTIONS] IN OUT"), std::string::npos);
     }},
    {"help of a mistyped command",
     {},
     {"help", "sael"},
     {},
     {},
     64,
     0,
     "\"sael\" is no command; did you mean seal?",
     {}},
    {"flash of a missing file with several cameras attached",
     {},
     {"--simulate", "flash", "@missing.bin"},
     {},
     {},
     66,
     0,
     nullptr,
     [](const ScratchDir&, const CliRun& run) {
       // The failure comes with a hint, so message is nullptr and the helper checks the two
       // together. The mistake in the file name is reported even though the choice of camera is
       // open too.
       ExpectFailureAndHint(run, "missing.bin: No such file or directory", "check the path");
     }},
    {"check of a directory",
     Folder("adir"),
     {"check", "@adir"},
     {},
     {},
     66,
     0,
     "adir is a directory, not an image file",
     {}},
    {"flash of a directory",
     Folder("adir"),
     {"--simulate=7:2", "flash", "@adir"},
     {},
     {},
     66,
     0,
     "adir is a directory, not an image file",
     [](const ScratchDir&, const CliRun& run) { EXPECT_EQ(run.out, ""); }},
    {"flash -",
     {},
     {"--simulate=7:2", "flash", "-"},
     StdinImage(),
     {},
     64,
     0,
     "flash reads its image from a file: give its name",
     {}},
    {"read --length in KiB",
     {},
     {"--simulate=7:2", "read", "--length", "2K", "@out.bin"},
     {},
     {},
     0,
     0,
     nullptr,
     [](const ScratchDir& dir, const CliRun&) { EXPECT_EQ(dir.Read("out.bin").size(), 2048u); }},
    {"read --length beyond one transfer, in GiB",
     {},
     {"--simulate=7:2", "read", "--length", "2G", "@out.bin"},
     {},
     {},
     64,
     0,
     "Value 2147483648 not in range 1 to 2147483647",
     NamesAre({"image.bin", "raw.bin"})},
    {"read --length that is no size",
     {},
     {"--simulate=7:2", "read", "--length", "2KB", "@out.bin"},
     {},
     {},
     64,
     0,
     "\"2KB\" is no size",
     NamesAre({"image.bin", "raw.bin"})},
    {"seal of a sealed image",
     {},
     {"seal", "--family", "2", "@image.bin", "@out.bin"},
     {},
     {},
     65,
     0,
     "image.bin is already sealed for family 2 (its checksum holds); --force seals it again",
     NamesAre({"image.bin", "raw.bin"})},
    {"seal --force of a sealed image",
     {},
     {"seal", "--force", "--family", "2", "@image.bin", "@out.bin"},
     {},
     {},
     0,
     0,
     nullptr,
     [](const ScratchDir& dir, const CliRun&) {
       // Sealing by force does not replace the old checksum: four more bytes follow the image that
       // was already sealed.
       EXPECT_EQ(dir.Read("out.bin").size(), SealedImage(2).size() + 4);
     }},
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
    // A directory for each case, so that the exact listings in verify are not upset by what an
    // earlier case left.
    ScratchDir dir;
    dir.Write("raw.bin", UnsealedImage(1));
    dir.Write("image.bin", SealedImage(2));
    // Runs after the two images are written, so it may refer to them. Calling an empty
    // std::function throws, hence the test here and for during and verify.
    if (c.prepare) c.prepare(dir);

    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) arguments.push_back(InDir(dir, argument));
    // The cases are const and their paths depend on the directory of this run, so the environment
    // is expanded in a copy.
    Surroundings surroundings = c.surroundings;
    for (auto& [name, value] : surroundings.environment) value = InDir(dir, value);

    RunningCli cli(CORVANE_CLI_PATH, arguments, surroundings);
    // Has to come before Finish, which gives the final result: a child that is held goes on only
    // after during has sent its signal or drained the pipe.
    if (c.during) c.during(cli, dir);
    const CliRun run = cli.Finish();

    // Exit code and signal are checked together: a run that was killed has -1 and the signal's
    // number, one that ended by itself its code and 0. So SIGINT in seal gives -1 and SIGINT, but
    // in flash 130 and 0.
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.signal, c.signal);
    if (c.message) {
      ExpectOneMessage(run, c.message);
    } else if (c.exitCode == 0 || c.signal != 0) {
      EXPECT_EQ(run.err, "");
    }
    // Called while the scratch directory still exists and after the child has ended, so the files
    // it sees are final.
    if (c.verify) c.verify(dir, run);
  }
}

}  // namespace
}  // namespace corvane::cli::test
