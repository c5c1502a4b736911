/*
 * Turns the words of the command line into one run of a subcommand and an exit code.
 * RunCommandLine sets up the process, then ParseAndRun lets CLI11 fill a single Options, which the
 * option definitions are bound to by reference. Dispatch checks combinations that CLI11 is not
 * told about, opens the USB session for the subcommands that need one, and calls the matching Run
 * function. Refusals on the way are thrown as Failure and become a message and an exit code in
 * ParseAndRun, while parse errors are answered in Parse. The resulting code passes through
 * FinishOutput last.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/flash_interruption.h"
#include "cli/output_streams.h"
#include "cli/process_guards.h"
#include "cli/program_name.h"
#include "cli/same_file.h"
#include "cli/simulate_option.h"
#include "cli/usb_session.h"

namespace corvane::cli {
namespace {

// Only text for --help: when a code's meaning changes, this list has to be changed by hand.
constexpr const char* kExitCodesText = R"(Exit codes:
  0   done: the image is intact, the camera is updated and verified
  64  the command line is wrong, or names no single camera (several attached)
  65  the image is unfit: empty, no notice marker, wrong checksum, other family
  66  the input file cannot be opened or read (missing, unreadable, a directory)
  68  no camera with the given deviceNumber is attached
  69  no camera is attached, or USB cannot be used
  70  internal error
  71  not enough memory
  73  an output file (seal's OUT, --capture) cannot be created
  74  the camera's flash does not read back as the file
  75  output was lost: stdout, stderr or the --capture file could not be written
  76  the camera did not answer as it should
  77  a camera is attached but may not be opened (see the udev rule in README)
  130 a flash stopped by SIGINT (Ctrl-C); 143 by SIGTERM (see flash --help))";

constexpr const char* kSimulateHelp = R"(Use virtual cameras instead of USB. CAMERAS is a
comma-separated list of deviceNumber:family[:SETTING]..., e.g. 7:2,9:0:step=64:prog=3000,
with the settings step=N (step size), prog=MS (programming time), tag=N (linkTag),
cap=BYTES (flash capacity, K or M suffix; default 64M),
flip=OFFSET (a flash byte that reads back inverted), holds=FILE (the flash holds
FILE's bytes before any download), refuse (the download is refused),
leave=info|download|status|readback (unplugged when that command arrives).
Without a value: one camera of each family (1:0,2:1,3:2); "none": no camera.)";

constexpr const char* kInterruptionText = R"(Interruption (Ctrl-C, SIGTERM):
  before the download starts, the run ends at once (exit 130, or 143 for
  SIGTERM): nothing was written to the camera. Once the download started, a
  first Ctrl-C only warns and the update goes on; a second Ctrl-C or a SIGTERM
  stops it before the next transfer, releases the camera and says what it was
  left with: "download incomplete", "programming not finished" or "not
  verified" (exit 130 or 143). Flash the camera again before using it.)";

// Shared by all subcommands, with some fields used by several: file is FILE for check, flash and
// verify but IN for seal, and out is OUT for seal and read.
struct Options {
  bool simulate = false;  // false: real USB
  std::string simulateText;
  bool virtualTime = false;
  bool trace = false;
  std::string capture;
  bool json = false;
  std::string device;
  std::string file;
  std::int32_t family = -1;
  std::string out;
  std::uint32_t length = 0;
};

UsbOptions MakeUsbOptions(const Options& options) {
  UsbOptions usb;
  if (options.simulate) usb.simulated = ParseSimulateSpec(options.simulateText);
  // simulated is set only from --simulate, so a virtual clock is never combined with real USB.
  if (options.virtualTime && !usb.simulated) {
    throw Failure(kExitUsage, "--virtual-time works only with --simulate");
  }
  usb.virtualTime = options.virtualTime;
  usb.trace = options.trace;
  usb.capturePath = options.capture;
  return usb;
}

// CLI11 hands "--simulate=" over as the flag's default; the value must be
// refused, so it is looked for in the words themselves.
bool EmptySimulateValue(int argc, char** argv) {
  // Word 0 is the program's name, and after "--" come only positional words, so a file called
  // --simulate= is not taken for the option there.
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    if (std::string_view(argv[i]) == "--simulate=") return true;
  }
  return false;
}

void AddGlobalOptions(CLI::App& app, Options& options) {
  // The braces give the value simulateText gets when --simulate stands alone, here "default".
  app.add_flag("--simulate{default}", options.simulateText, kSimulateHelp)->type_name("[=CAMERAS]");
  app.add_flag("--virtual-time", options.virtualTime,
               "With --simulate: run on a virtual clock, so pauses and programming take no time");
  app.add_flag("--trace", options.trace,
               "Print every USB transfer and reset request in hex on stderr");
  app.add_option("--capture", options.capture,
                 "Write all USB traffic to FILE as a pcap capture (Linux usbmon format)")
      ->type_name("FILE");
}

// The App given to AddSubcommands owns these, so the pointers are good only while it lives.
struct Subcommands {
  CLI::App* list;
  CLI::App* check;
  CLI::App* flash;
  CLI::App* seal;
  CLI::App* verify;
  CLI::App* read;
};

CLI::Option* AddDeviceOption(CLI::App& command, Options& options) {
  return command
      .add_option("--device", options.device,
                  "The camera's deviceNumber, as list shows it; needed when several are attached")
      ->type_name("N");
}

std::pair<CLI::App*, CLI::App*> AddCameraReadSubcommands(CLI::App& app, Options& options) {
  CLI::App* verify = app.add_subcommand(
      "verify", "Compare a camera's flash with an image, as flash does last; writes nothing");
  AddDeviceOption(*verify, options);
  verify->add_option("FILE", options.file, "The image file")->required();

  CLI::App* read = app.add_subcommand("read", "Copy the start of a camera's flash into a file");
  // 0 is refused while parsing, so RunRead gets a length of at least 1.
  read->add_option("--length", options.length, "How many bytes of the flash to read")
      ->required()
      ->type_name("BYTES")
      ->check(CLI::Range(std::uint32_t{1}, std::numeric_limits<std::uint32_t>::max()));
  AddDeviceOption(*read, options);
  read->add_option("OUT", options.out, "Where the bytes go (replaced whole, never in part)")
      ->required();
  return {verify, read};
}

Subcommands AddSubcommands(CLI::App& app, Options& options) {
  CLI::App* list = app.add_subcommand("list", "List the cameras attached now");
  list->add_flag("--json", options.json, "Machine-readable output");

  CLI::App* check =
      app.add_subcommand("check", "Tell an image's family and whether its checksum holds");
  check->add_option("FILE", options.file, "The image file")->required();
  check->add_flag("--json", options.json, "Machine-readable output");

  CLI::App* flash =
      app.add_subcommand("flash", "Write an image into a camera's flash and verify it");
  AddDeviceOption(*flash, options);
  flash->add_option("FILE", options.file, "The image file")->required();
  flash->footer(kInterruptionText);

  CLI::App* seal = app.add_subcommand("seal", "Append the checksum that a family's rule needs");
  // Required and limited to 0 to 2, so the -1 that family starts with never reaches RunSeal.
  seal->add_option("--family", options.family, "The camera family: 0, 1 or 2")
      ->required()
      ->check(CLI::Range(0, 2));
  seal->add_option("IN", options.file, "The image without checksum (never overwritten)")
      ->required();
  seal->add_option("OUT", options.out, "Where the sealed image goes")->required();
  // The order of the pair matters: both are CLI::App*, so a swap would still compile.
  auto [verify, read] = AddCameraReadSubcommands(app, options);
  return Subcommands{list, check, flash, seal, verify, read};
}

constexpr const char* kDescription =
    "Writes firmware images into the flash of USB-attached Velmo infrared cameras.";

// The program as a whole: --version, the exit codes under --help, at most
// one subcommand.
void DescribeProgram(CLI::App& app) {
  app.set_version_flag("--version", ProgramName() + " " CORVANE_VERSION);
  app.footer(kExitCodesText);
  // None is allowed here so that Parse can answer with its own list of subcommands; two are
  // refused by CLI11.
  app.require_subcommand(0, 1);
  // Lets global options follow the subcommand, as in "list --trace".
  app.fallthrough();
}

// The exit code when parsing ends the command (help, version, a wrong
// command line); nothing when a subcommand is to run.
std::optional<int> Parse(CLI::App& app, Options& options, int argc, char** argv) {
  // The three calls for help or version derive from ParseError, so they are caught before it;
  // app.exit prints their text and returns 0.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    PrintError(std::string(e.what()) + " (see --help)");
    return kExitUsage;
  }
  // Only the count tells an absent --simulate from one with empty text.
  options.simulate = app.count("--simulate") > 0;
  // Replaces the "default" CLI11 put there, so that ParseSimulateSpec sees the empty value.
  if (EmptySimulateValue(argc, argv)) options.simulateText.clear();
  if (app.get_subcommands().empty()) {
    PrintError("a subcommand is needed: list, check, flash, verify, read or seal (see --help)");
    return kExitUsage;
  }
  return std::nullopt;
}

// nullopt means --device was not given; the count tells this, because an empty device could also
// be typed.
std::optional<std::string> DeviceOption(const CLI::App& command, const Options& options) {
  return command.count("--device") ? std::optional(options.device) : std::nullopt;
}

// Runs the parsed subcommand; throws Failure.
int Dispatch(const Subcommands& run, const Options& options) {
  // Built for every subcommand, so --virtual-time without --simulate is refused for check and seal
  // too, though they use no USB session.
  const UsbOptions usb = MakeUsbOptions(options);
  // An App converts to true when its subcommand was parsed. check and seal return before a session
  // is opened.
  if (*run.check) return RunCheck(options.file, options.json);
  if (*run.seal) return RunSeal(options.family, options.file, options.out);
  // Looked for before UsbSession gets the capture path, since the file named there is written.
  if ((*run.flash || *run.verify) && SameFile(options.capture, options.file)) {
    throw Failure(kExitUsage, "--capture " + options.capture + " would overwrite the image");
  }
  if (*run.read && SameFile(options.capture, options.out)) {
    throw Failure(kExitUsage, "--capture and OUT are the same file " + options.out);
  }
  // Declared before the session and so destroyed after it: for flash, the FlashInterruption covers
  // the session's whole life. The other subcommands leave it empty.
  std::optional<FlashInterruption> interruption;
  if (*run.flash) interruption.emplace();
  UsbSession session(usb);
  if (*run.list) return session.FinishCapture(RunList(session, options.json));
  if (*run.verify) {
    return session.FinishCapture(
        RunVerify(session, DeviceOption(*run.verify, options), options.file));
  }
  if (*run.read) {
    return session.FinishCapture(
        RunRead(session, DeviceOption(*run.read, options), options.length, options.out));
  }
  // Parse has made sure of one subcommand and the other five have returned, so this is flash.
  return session.FinishCapture(RunFlash(session, DeviceOption(*run.flash, options), options.file));
}

int ParseAndRun(int argc, char** argv) {
  // Declared before app, whose options refer to it, so it outlives them.
  Options options;
  CLI::App app{kDescription, ProgramName()};
  // The same options everywhere: on Windows "/x" would otherwise be taken as
  // an option and not as a path.
  app.allow_windows_style_options(false);
  // Comes before AddSubcommands because a CLI11 subcommand copies settings such as fallthrough
  // from its parent when it is created.
  DescribeProgram(app);
  AddGlobalOptions(app, options);
  const Subcommands subcommands = AddSubcommands(app, options);
  if (const std::optional<int> ended = Parse(app, options, argc, argv)) return *ended;

  // bad_alloc is a std::exception too, so its handler has to come before the general one, or lack
  // of memory would exit as an internal error.
  try {
    return Dispatch(subcommands, options);
  } catch (const Failure& failure) {
    PrintError(failure.what());
    return failure.code();
  } catch (const std::bad_alloc&) {
    PrintError("not enough memory");
    return kExitOsError;
  } catch (const std::exception& e) {
    PrintError(std::string("internal error: ") + e.what());
    return kExitSoftware;
  }
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  // ParseAndRun reads ProgramName(), so the name is set first. argc can be 0, and then there is no
  // argv[0] to take it from.
  SetProgramName(argc > 0 ? argv[0] : nullptr);
  GuardStandardStreams();
  IgnoreFileSizeSignal();
  return FinishOutput(ParseAndRun(argc, argv));
}

}  // namespace corvane::cli
