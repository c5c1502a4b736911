// SPDX-License-Identifier: Apache-2.0
#include "cli/options/command_line.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/commands/camera_wait.h"
#include "cli/commands/commands.h"
#include "cli/commands/flash_interruption.h"
#include "cli/driver/driver_command.h"
#include "cli/history/history_command.h"
#include "cli/history/history_writer.h"
#include "cli/options/command_help.h"
#include "cli/options/global_options.h"
#include "cli/options/help_format.h"
#include "cli/options/help_texts.h"
#include "cli/options/program_name.h"
#include "cli/records/kept_runs.h"
#include "cli/records/run_log.h"
#include "cli/session/usb_session.h"
#include "cli/views/output_streams.h"
#include "cli/views/station_page.h"
#include "cli/views/stopped_result_line.h"
#include "cli/words/failure.h"
#include "cli/words/failure_report.h"
#include "platform/byte_size.h"
#include "platform/files/same_file.h"
#include "platform/process/host_name.h"
#include "platform/process/process_guards.h"
#include "sim/settings/simulate_option.h"
#include "wire/transfer_header.h"

namespace corvane::cli {
namespace {

// ParseAndRun reports a Failure under the code it carries, so the settings error is turned into
// one here and ends as a wrong command line.
std::vector<sim::SimulatedCameraSetup> SimulatedCameras(const std::string& text) {
  try {
    return sim::ParseSimulateSpec(text);
  } catch (const sim::SimulateSettingsError& error) {
    throw Failure(kExitUsage, error.what());
  }
}

// The verbosity is a ladder: 1 shows the kit events, 2 the trace in their place, 3 the trace and
// libusb's debug output. --trace also takes the place of the kit events, so --trace at verbosity 1
// gives the trace alone.
UsbOptions MakeUsbOptions(const Options& options) {
  UsbOptions usb;
  if (options.simulate) usb.simulated = SimulatedCameras(options.simulateText);
  if (options.virtualTime && !usb.simulated) {
    throw Failure(kExitUsage, "--virtual-time works only with --simulate");
  }
  usb.virtualTime = options.virtualTime;
  usb.trace = options.trace || options.verbosity >= 2;
  usb.kitEvents = options.verbosity == 1 && !options.trace;
  usb.libusbDebug = options.verbosity >= 3;
  usb.capturePath = options.capture;
  usb.transferProgress = !options.quiet;
  return usb;
}

// The App objects belong to the program's CLI::App, so these pointers hold as long as it lives. An
// App converts to true once it was parsed, which is what tests such as *run.flash ask.
struct Subcommands {
  CLI::App* list;
  CLI::App* check;
  CLI::App* flash;
  CLI::App* seal;
  CLI::App* verify;
  CLI::App* read;
  CLI::App* help;
  CLI::App* driver;
  CLI::App* history;
};

// Where each camera run is kept: a log, a history, or both.
void AddKeepOptions(CLI::App& command, Options& options) {
  command
      .add_option("--log", options.log,
                  "Append one JSON line per camera run to FILE (time, camera, port, image "
                  "SHA-256, outcome, phase durations)")
      ->type_name("FILE");
  command
      .add_option("--history", options.historyDb,
                  "Add one row per camera run to the history FILE.db (made when it does not "
                  "exist), each in a transaction of its own as the run ends; see history")
      ->type_name("FILE.db");
  // needs looks its option up by name at once, so --history has to be added before this.
  command
      .add_option("--station-name", options.stationName,
                  "The station's name in each row of --history (default: the host name)")
      ->type_name("NAME")
      ->needs("--history");
}

// The option is returned so that flash can exclude it from --all and --station; verify and read
// have no use for the result.
CLI::Option* AddDeviceOption(CLI::App& command, Options& options) {
  return command
      .add_option("--device", options.device,
                  "The camera's deviceNumber, as list shows it; needed when several are attached")
      ->type_name("N");
}

// The camera sends a read in one block, whose header cannot announce more.
CLI::Validator ReadLengths() {
  // The lowest length is 1, so a read of nothing is refused while parsing.
  const CLI::Range range(std::uint32_t{1}, wire::TransferHeader::kMaxLength);
  return CLI::Validator(
      [range](std::string& text) {
        // The validator rewrites the text in place before the range is checked, since both the
        // range and the option's conversion expect a plain number: "4K" becomes "4096".
        const std::optional<std::uint64_t> bytes = ParseByteSize(text);
        if (!bytes) return "\"" + text + "\" is no size: " + std::string(kByteSizeWords);
        text = std::to_string(*bytes);
        const std::string refused = range(text);
        // For CLI11 an empty string means that the value is accepted, so it must go back without
        // the added words.
        return refused.empty() ? refused : refused + ", the most that one transfer carries";
      },
      range.get_description());
}

// Both commands write into the same Options as the others, which works because at most one
// subcommand is taken. The pair is verify first, then read, as AddSubcommands unpacks it.
std::pair<CLI::App*, CLI::App*> AddCameraReadSubcommands(CLI::App& app, Options& options) {
  CLI::App* verify = app.add_subcommand(
      "verify", "Compare a camera's flash with an image, as flash does last; writes nothing");
  AddDeviceOption(*verify, options);
  AddKeepOptions(*verify, options);
  verify->add_option("FILE", options.file, "The image file")->required();
  verify->add_flag("--json", options.json,
                   "Machine-readable output: one JSON object per line for each event");

  CLI::App* read = app.add_subcommand("read", "Copy the start of a camera's flash into a file");
  read->add_option("--length", options.length,
                   "How many bytes of the flash to read; K, M or G: KiB, MiB or GiB")
      ->required()
      ->type_name("BYTES")
      ->transform(ReadLengths());
  AddDeviceOption(*read, options);
  AddKeepOptions(*read, options);
  read->add_option("OUT", options.out, "Where the bytes go (replaced whole, never in part)")
      ->required();
  read->add_flag("--json", options.json, "Machine-readable output");
  return {verify, read};
}

// flash and its ways of choosing the cameras: one, --all, --wait, --station.
CLI::App* AddFlashSubcommand(CLI::App& app, Options& options) {
  CLI::App* flash =
      app.add_subcommand("flash", "Write an image into a camera's flash and verify it");
  CLI::Option* device = AddDeviceOption(*flash, options);
  CLI::Option* all = flash
                         ->add_flag("--all", options.all,
                                    "Flash every attached camera of the image's family at once")
                         ->excludes(device);
  flash->add_option("--port", options.ports, kPortHelp)
      ->type_name("PATH")
      ->allow_extra_args(false);  // one path each time: FILE follows
  AddKeepOptions(*flash, options);
  // As a flag it takes a value only after "=", so a FILE that follows is not taken for the
  // seconds. The braces give the value of a bare --wait: "--wait" stores 0, "--wait=30" stores 30.
  flash
      ->add_flag("--wait{0}", options.wait,
                 "When no camera of the image's family (or none with --device) is attached, "
                 "wait for one to be plugged in; at most SECONDS, no limit without them or with 0")
      ->type_name("[=SECONDS]")
      ->excludes(all);
  // --wait is excluded by name and must therefore be defined above; --device and --all are
  // excluded through their pointers.
  flash
      ->add_flag("--station", options.station,
                 "Flash every camera of the image's family as it is plugged in, several at once, "
                 "until Ctrl-C or SIGTERM")
      ->excludes(device)
      ->excludes(all)
      ->excludes("--wait");
  flash->add_flag("--if-different", options.ifDifferent, kIfDifferentHelp);
  // Either of two options makes --serve valid, a choice that needs() cannot express since it asks
  // for all it names; Dispatch checks it instead.
  flash
      ->add_option("--serve", options.serve,
                   "With --station or --all: serve a live, read-only page of the cameras' runs at "
                   "http://ADDR:PORT/ until the command ends (ADDR 127.0.0.1 unless given; any "
                   "other address shows the runs to everyone on that network; PORT 0 takes a "
                   "free port)")
      ->type_name("[ADDR:]PORT");
  flash->add_option("FILE", options.file, "The image file")->required();
  flash->footer(kInterruptionText);
  flash->add_flag("--json", options.json,
                  "Machine-readable output: one JSON object per line for each event (with --all "
                  "and --station, tagged with the camera's deviceNumber and port path)");
  return flash;
}

CLI::App* AddSealSubcommand(CLI::App& app, Options& options) {
  CLI::App* seal = app.add_subcommand("seal", "Append the checksum that a family's rule needs");
  // The range check refuses other families while parsing, before IN is read.
  seal->add_option("--family", options.family, "The camera family: 0, 1 or 2")
      ->type_name("F")
      ->required()
      ->check(CLI::Range(0, 2));
  // IN is kept in the field that holds the image of the other commands, and OUT in the one that
  // read uses.
  seal->add_option("IN", options.file, "The image without checksum (never overwritten)")
      ->required();
  seal->add_option("OUT", options.out, "Where the sealed image goes")->required();
  seal->add_flag("--force", options.force,
                 "Seal IN even when it is sealed already (its checksum holds)");
  seal->add_flag("--json", options.json, "Machine-readable output");
  return seal;
}

// Defines the commands in the order in which the help lists them. Settings that they inherit from
// the program must be made before this is called, because CLI11 copies them when a subcommand is
// created.
Subcommands AddSubcommands(CLI::App& app, Options& options) {
  CLI::App* list = app.add_subcommand("list", "List the cameras attached now");
  list->add_flag("--json", options.json, "Machine-readable output");

  CLI::App* check =
      app.add_subcommand("check", "Tell an image's family and whether its checksum holds");
  check->add_option("FILE", options.file, "The image file; - reads it from standard input")
      ->required();
  check->add_flag("--json", options.json, "Machine-readable output");

  CLI::App* flash = AddFlashSubcommand(app, options);
  CLI::App* seal = AddSealSubcommand(app, options);
  auto [verify, read] = AddCameraReadSubcommands(app, options);
  CLI::App* help = app.add_subcommand("help", "Print the help of COMMAND, or without one this");
  help->add_option("COMMAND", options.helpTopic, "A command, as this help lists it");
  CLI::App* history = AddHistoryCommand(app, options.history, options.json);
  // The global options are defined on the subcommands as well as on the program, bound to the same
  // Options.
  for (CLI::App* subcommand : {list, check, flash, seal, verify, read, help, history}) {
    AddGlobalOptions(*subcommand, options);
  }
  // The values are matched to the fields by position, and all have the same type: two in the wrong
  // order would still compile and run the wrong command.
  return Subcommands{
      list, check, flash, seal, verify, read, help, AddDriverCommand(app, options.json), history};
}

constexpr const char* kDescription =
    "Writes firmware images into the flash of USB-attached Velmo infrared cameras.";

// The program as a whole: --version, at most one subcommand. The exit codes
// come under the program's --help only: set after the subcommands, which
// would otherwise inherit them.
void DescribeProgram(CLI::App& app) {
  app.set_version_flag("-V,--version", ProgramName() + " " CORVANE_VERSION);
  // None is allowed here so that Parse can report a missing command in its own words, as JSON when
  // that was asked for.
  app.require_subcommand(0, 1);
  // An option that a subcommand does not know is tried on the program. Subcommands inherit this,
  // so it has to be set before they are added.
  app.fallthrough();
}

// The exit code when parsing ends the command (help, version, a wrong
// command line); nothing when a subcommand is to run.
std::optional<int> Parse(CLI::App& app, Options& options, int argc, char** argv) {
  // The order of the handlers matters: the calls for help and version and ExtrasError all derive
  // from ParseError, so its handler has to come last.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // exit prints the text that was asked for and returns the exit code for it.
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ExtrasError& e) {
    // With no command taken, the first word left over is a mistyped one.
    const std::string message = app.get_subcommands().empty()
                                    ? UnknownCommandText(app, FirstOf(app.remaining(), argc, argv))
                                    : std::string(e.what()) + " (see --help)";
    // Parsing broke off, so options.json may not be set yet; JsonAsked looks at the arguments
    // themselves.
    return ReportFailure(kExitUsage, message, JsonAsked(argc, argv));
  } catch (const CLI::ParseError& e) {
    return ReportFailure(kExitUsage, std::string(e.what()) + " (see --help)",
                         JsonAsked(argc, argv));
  }
  // Reached only when parsing succeeded, and done before the test for a missing command.
  FinishGlobalOptions(app, options, argc, argv);
  if (app.get_subcommands().empty()) {
    return ReportFailure(
        kExitUsage,
        "a subcommand is needed: list, check, flash, verify, read, seal, driver or history (see "
        "--help)",
        JsonAsked(argc, argv));
  }
  return std::nullopt;
}

// Nothing means that --device was not given, which differs from an empty value. count throws for
// an option that the command does not define, so this is for flash, verify and read.
std::optional<std::string> DeviceOption(const CLI::App& command, const Options& options) {
  return command.count("--device") ? std::optional(options.device) : std::nullopt;
}

// An output that would overwrite (or append to) an input or another output.
void RefuseSameFiles(const Subcommands& run, const Options& options) {
  if ((*run.flash || *run.verify) && SameFile(options.capture, options.file)) {
    throw Failure(kExitUsage, "--capture " + options.capture + " would overwrite the image");
  }
  if (*run.read && SameFile(options.capture, options.out)) {
    throw Failure(kExitUsage, "--capture and OUT are the same file " + options.out);
  }
  // The command's own file: what read writes, otherwise the image. The log is compared with it and
  // with the capture.
  const std::string& product = *run.read ? options.out : options.file;
  if (!options.log.empty() &&
      (SameFile(options.log, product) || SameFile(options.log, options.capture))) {
    throw Failure(kExitUsage, "--log " + options.log + " is a file the command reads or writes");
  }
  // The history is compared with all three others; with the tests above, each pair among the
  // command's file, capture, log and history is covered.
  const std::string& db = options.historyDb;
  if (!db.empty() &&
      (SameFile(db, product) || SameFile(db, options.capture) || SameFile(db, options.log))) {
    throw Failure(kExitUsage, "--history " + db + " is a file the command reads or writes");
  }
}

// An empty --station-name counts as not given, so the host name is used.
std::string StationName(const Options& options) {
  return options.stationName.empty() ? HostName() : options.stationName;
}

// The commands that talk to cameras; throws Failure.
int RunOnCameras(const Subcommands& run, const Options& options, UsbSession& session,
                 KeptRuns* kept, StationPage* page) {
  // kept is null without --log and --history, and page is null without --serve.
  if (*run.list) return RunList(session, options.json);
  const FlashDisplay display{options.quiet, options.json};
  if (*run.verify) {
    return RunVerify(session, DeviceOption(*run.verify, options), options.file, display, kept);
  }
  if (*run.read) {
    return RunRead(session, DeviceOption(*run.read, options), options.length, options.out,
                   options.json, kept);
  }
  // The other camera commands have returned by now, so from here on the command is flash.
  const Rewrite rewrite = options.ifDifferent ? Rewrite::IfDifferent : Rewrite::Always;
  // --all and --station exclude each other, so the order of these two tests does not matter.
  // Without a page an empty feed is passed.
  if (options.all) {
    return RunFlashAll(session, options.file, rewrite, options.json, options.ports, kept,
                       page ? page->Feed() : StationEventFeed{});
  }
  if (options.station) {
    return RunFlashStation(session, options.file, rewrite, display, options.ports, kept,
                           page ? page->Feed() : StationEventFeed{});
  }
  std::optional<std::string> device = DeviceOption(*run.flash, options);
  // Whether --wait was given is asked by count, because its value 0 is valid and means no limit.
  // The camera that the wait yields replaces the --device value for the flash below.
  if (run.flash->count("--wait")) {
    device = WaitForCamera(session, {options.file, ParseWaitSeconds(options.wait), device,
                                     options.quiet, options.json, options.ports});
  }
  return RunFlash(session, device, options.file, rewrite, display, options.ports, kept);
}

// Runs the parsed subcommand; throws Failure.
int Dispatch(const Subcommands& run, const Options& options) {
  // Made before the command is chosen, so a wrong --simulate or --virtual-time is refused even by
  // commands that use no camera.
  const UsbOptions usb = MakeUsbOptions(options);
  // These four commands return before a log, history, page or USB session is opened.
  if (*run.check) return RunCheck(options.file, options.json);
  if (*run.driver) return RunDriver(*run.driver, options.json);
  if (*run.history) return RunHistory(*run.history, options.history, options.json);
  if (*run.seal) {
    return RunSeal(options.family, options.file, options.out, {options.json, options.force});
  }
  if (!options.serve.empty() && !options.station && !options.all) {
    throw Failure(kExitUsage, "--serve requires --station or --all (see --help)");
  }
  // Tested before the files are compared and the outputs opened, so a refused command line leaves
  // no new log or history behind.
  if ((*run.flash || *run.verify) && options.file == "-") {
    throw Failure(kExitUsage, std::string(*run.flash ? "flash" : "verify") +
                                  " reads its image from a file: give its name (only check reads "
                                  "standard input as -)");
  }
  RefuseSameFiles(run, options);
  // The stop's result line is there before a signal can ask for it.
  if (*run.flash && options.json) PrepareStoppedResultLine();
  std::optional<FlashInterruption> interruption;
  // Made for flash only. It is declared ahead of the log, the history, the page and the session
  // and so is destroyed after them.
  if (*run.flash) interruption.emplace();
  // Opened before any camera is touched: a log or a history that cannot be
  // kept stops the run.
  std::optional<RunLog> log;
  if (!options.log.empty()) log.emplace(options.log);
  std::optional<HistoryWriter> history;
  if (!options.historyDb.empty()) history.emplace(options.historyDb, StationName(options));
  // Likewise a page address that cannot be had.
  std::optional<StationPage> page;
  // The page is made before the USB session, so an address that is refused ends the command with
  // no session begun.
  if (!options.serve.empty()) page.emplace(options.serve, options.file, options.ports);
  UsbSession session(usb);
  // Once created, the outputs are compared as files too: a link that led
  // nowhere, or a second mount of a folder, may have led one to the other.
  RefuseSameFiles(run, options);
  std::optional<KeptRuns> kept;
  // Made when at least one of the two is there, with null for the other. It is declared after
  // both, so the log and the history outlive the pointers it is given.
  if (log || history) kept.emplace(log ? &*log : nullptr, history ? &*history : nullptr);
  const int code =
      RunOnCameras(run, options, session, kept ? &*kept : nullptr, page ? &*page : nullptr);
  // The command's code goes through kept->Finish first and its result through FinishCapture, so a
  // record that could not be written can still change the exit code of a run that went well.
  return session.FinishCapture(kept ? kept->Finish(code) : code);
}

// CLI11 keeps references to the fields of options, so options is declared before app and outlives
// it.
int ParseAndRun(int argc, char** argv) {
  Options options;
  CLI::App app{kDescription, ProgramName()};
  // Set before the subcommands are added, which inherit the formatter.
  app.formatter(HelpFormatter::ForStdout());
  // The same options everywhere: on Windows "/x" would otherwise be taken as
  // an option and not as a path.
  app.allow_windows_style_options(false);
  DescribeProgram(app);
  AddGlobalOptions(app, options);
  const Subcommands subcommands = AddSubcommands(app, options);
  app.footer(kExitCodesText);
  // A value means that the command has ended already, with help, version or a usage failure; it is
  // the exit code.
  if (const std::optional<int> ended = Parse(app, options, argc, argv)) return *ended;
  // help needs neither files nor cameras and is answered without Dispatch.
  if (*subcommands.help) return PrintHelp(app, options.helpTopic, options.json);

  try {
    // By the time a handler runs, what Dispatch opened has been destroyed, since the exception has
    // left it. bad_alloc derives from std::exception and must be caught before it to keep its own
    // exit code.
    return Dispatch(subcommands, options);
  } catch (const Failure& failure) {
    return ReportFailure(failure.code(), failure.what(), options.json, failure.hint());
  } catch (const std::bad_alloc&) {
    return ReportFailure(kExitOsError, "not enough memory", options.json);
  } catch (const std::exception& e) {
    return ReportFailure(kExitSoftware, std::string("internal error: ") + e.what(), options.json);
  }
}

}  // namespace

// The name is set first, because ParseAndRun uses it for the help and the version. argc may be 0,
// and argv[0] is then no name. FinishOutput comes last, when ParseAndRun has returned and its
// output has been produced, and what it returns is the exit code.
int RunCommandLine(int argc, char** argv) {
  SetProgramName(argc > 0 ? argv[0] : nullptr);
  GuardStandardStreams();
  IgnoreFileSizeSignal();
  return FinishOutput(ParseAndRun(argc, argv));
}

}  // namespace corvane::cli
