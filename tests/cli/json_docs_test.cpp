// SPDX-License-Identifier: Apache-2.0
// Each JSON example in docs/json.md against what corvane-cli prints: the
// same field names with the same kinds of value, all the way down.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "cli_process.h"
#include "raw_client.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

using nlohmann::json;

// The examples by name; an example of several lines (JSON Lines) is an array.
std::map<std::string, std::vector<json>> DocumentedExamples() {
  std::ifstream file(CORVANE_DOCS_DIR "/json.md");
  std::map<std::string, std::vector<json>> examples;
  const std::string marker = "<!-- example: ";
  std::string line, name;
  bool inBlock = false;
  while (std::getline(file, line)) {
    if (line.rfind(marker, 0) == 0) {
      name = line.substr(marker.size(), line.find(" -->") - marker.size());
    } else if (line == "```json" && !name.empty()) {
      inBlock = true;
    } else if (line == "```") {
      inBlock = false;
      name.clear();
    } else if (inBlock) {
      examples[name].push_back(line);
    }
  }
  // A block that is one document spread over lines is joined back.
  for (auto& [exampleName, lines] : examples) {
    std::vector<json> parsed;
    std::string joined;
    for (const json& text : lines) joined += text.get<std::string>() + "\n";
    const json whole = json::parse(joined, nullptr, false);
    if (!whole.is_discarded()) {
      parsed.push_back(whole);
    } else {
      for (const json& text : lines) parsed.push_back(json::parse(text.get<std::string>()));
    }
    lines = parsed;
  }
  return examples;
}

// Field names and kinds of value; an array by its first element.
json Shape(const json& value) {
  if (value.is_object()) {
    json shape = json::object();
    for (const auto& [key, field] : value.items()) shape[key] = Shape(field);
    return shape;
  }
  if (value.is_array()) return json::array({value.empty() ? json("empty") : Shape(value[0])});
  if (value.is_number()) return "number";
  return value.type_name();
}

std::vector<json> JsonLines(const std::string& out) {
  std::vector<json> lines;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(json::parse(line, nullptr, false));
  }
  return lines;
}

// The port of the page's address that the station says on stderr.
std::uint16_t PagePort(const std::string& err) {
  const std::string url = "http://127.0.0.1:";
  const std::size_t at = err.find(url);
  return at == std::string::npos
             ? 0
             : static_cast<std::uint16_t>(std::stoi(err.substr(at + url.size())));
}

// The events of a Server-Sent Events stream, from its data: lines.
std::vector<json> StreamedEvents(const std::string& stream) {
  std::vector<json> events;
  std::istringstream lines(stream);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("data: ", 0) == 0) events.push_back(json::parse(line.substr(6)));
  }
  return events;
}

class JsonDocs : public testing::Test {
 protected:
  void ExpectShape(const std::string& name, const json& printed) {
    SCOPED_TRACE(name);
    ASSERT_EQ(examples_.count(name), 1u) << "no example " << name << " in docs/json.md";
    ASSERT_EQ(examples_[name].size(), 1u);
    EXPECT_EQ(Shape(printed), Shape(examples_[name][0])) << printed.dump();
    checked_.push_back(name);
  }
  // An array whose elements differ in shape, element by element.
  void ExpectShapeOfEach(const std::string& name, const json& printed) {
    SCOPED_TRACE(name);
    ASSERT_EQ(examples_.count(name), 1u) << "no example " << name << " in docs/json.md";
    const json& example = examples_[name].at(0);
    ASSERT_EQ(printed.size(), example.size()) << printed.dump();
    for (std::size_t i = 0; i < example.size(); ++i) {
      EXPECT_EQ(Shape(printed[i]), Shape(example[i])) << printed[i].dump();
    }
    checked_.push_back(name);
  }
  json Document(const std::vector<std::string>& arguments) {
    const CliRun run = RunCli(arguments);
    return json::parse(run.out, nullptr, false);
  }

  ScratchDir dir_;
  std::map<std::string, std::vector<json>> examples_ = DocumentedExamples();
  std::vector<std::string> checked_;
};

TEST_F(JsonDocs, EveryExampleHasTheShapeThatIsPrinted) {
  const std::string image = dir_.Write("image.bin", SealedImage(2, 1 << 16));
  const std::string notUtf8 = dir_.Write("im\xff.bin", SealedImage(2));
  const std::string raw = dir_.Write("raw.bin", UnsealedImage(1));

  ExpectShape("check", Document({"check", "--json", image}));
  ExpectShape("check-not-utf8", Document({"check", "--json", notUtf8}));
  ExpectShape("error", Document({"check", "--json", dir_.Path("missing.bin")}));
  ExpectShape("error-usage", Document({"flash", "--json"}));
  ExpectShape("list", Document({"--simulate=7:2", "list", "--json"}));
  ExpectShape("driver-status-linux", Document({"driver", "status", "--json"}));
  ExpectShapeOfEach("list-silent", Document({"--simulate=7:2,8:1:mute", "list", "--json"}));
  ExpectShape("seal", Document({"seal", "--json", "--family", "1", raw, dir_.Path("s.bin")}));
  const std::string holds = "--simulate=7:2:holds=" + image;
  ExpectShape("read", Document({holds, "read", "--json", "--length", "100", dir_.Path("r.bin")}));
  ExpectShape("error-hint", Document({"--simulate=7:2:cap=1K", "read", "--json", "--length", "2048",
                                      dir_.Path("r.bin")}));

  const CliRun verified =
      RunCli({"--simulate=7:2:step=4096", "--virtual-time", "flash", "--json", image});
  auto lines = JsonLines(verified.out);
  ASSERT_FALSE(lines.empty());
  ExpectShape("flash-verified", lines.back());
  lines.pop_back();
  // Every event line has the shape of one documented event, and each
  // documented event occurs.
  std::vector<json> documented;
  for (const json& event : examples_["flash-events"]) documented.push_back(Shape(event));
  std::set<json> seen;
  for (const json& event : lines) {
    EXPECT_NE(std::find(documented.begin(), documented.end(), Shape(event)), documented.end())
        << event.dump();
    seen.insert(Shape(event));
  }
  EXPECT_EQ(seen.size(), documented.size());
  checked_.push_back("flash-events");

  // A camera that answers 255 per cent once done: its last programming line.
  lines = JsonLines(
      RunCli({"--simulate=7:2:done=255", "--virtual-time", "flash", "--json", image}).out);
  json clamped;
  for (const json& event : lines) {
    if (event.value("phase", "") == "programming") clamped = event;
  }
  ExpectShape("flash-progress-clamped", clamped);

  const CliRun difference =
      RunCli({"--simulate=7:2:flip=3", "--virtual-time", "flash", "--json", image});
  ExpectShape("flash-difference", JsonLines(difference.out).back());
  ExpectShape("flash-current",
              JsonLines(RunCli({holds, "flash", "--if-different", "--json", image}).out).back());
  const CliRun failed =
      RunCli({"--simulate=7:2:leave=download", "--virtual-time", "flash", "--json", image});
  ExpectShape("flash-failed", JsonLines(failed.out).back());

  // verify: the events of a flash, and its result lines.
  const CliRun verify = RunCli({holds, "verify", "--json", image});
  lines = JsonLines(verify.out);
  ASSERT_FALSE(lines.empty());
  ExpectShape("flash-verified", lines.back());
  lines.pop_back();
  for (const json& event : lines) {
    EXPECT_NE(std::find(documented.begin(), documented.end(), Shape(event)), documented.end())
        << event.dump();
  }
  ExpectShape("verify-difference",
              JsonLines(RunCli({"--simulate=7:2", "verify", "--json", image}).out).back());

  // --wait: its waiting line and a camera of another family passed over come
  // before the flash of the camera it waited for.
  lines = JsonLines(RunCli({"--simulate=5:0:arrive=100,6:2:arrive=200", "--virtual-time", "flash",
                            "--wait=60", "--json", image})
                        .out);
  const std::vector<json>& waitEvents = examples_["wait-events"];
  ASSERT_EQ(waitEvents.size(), 2u);
  ASSERT_GT(lines.size(), waitEvents.size());
  for (std::size_t i = 0; i < waitEvents.size(); ++i) {
    EXPECT_EQ(Shape(lines[i]), Shape(waitEvents[i])) << lines[i].dump();
  }
  ExpectShape("flash-verified", lines.back());
  checked_.push_back("wait-events");

  RunningCli stopped(CORVANE_CLI_PATH, {"--simulate=7:2:prog=60000", "flash", "--json", image});
  ASSERT_TRUE(stopped.WaitForOutput("\"stage\":\"programming\""));
  stopped.Signal(SIGTERM);
  ExpectShape("flash-stopped", JsonLines(stopped.Finish().out).back());

  const CliRun several = RunCli(
      {"--simulate=1:2,3:2:flip=3,4:2:mute", "--virtual-time", "flash", "--all", "--json", image});
  lines = JsonLines(several.out);
  ASSERT_FALSE(lines.empty());
  ExpectShape("flash-all-summary", lines.back());
  lines.pop_back();
  std::vector<json> cameraEvents;
  for (const json& event : examples_["flash-all-events"]) cameraEvents.push_back(Shape(event));
  seen.clear();
  for (const json& event : lines) {
    if (event["event"] == "silent-device") ExpectShape("flash-all-silent", event);
    if (!event.contains("deviceNumber")) continue;  // the image's stages, checked above
    EXPECT_NE(std::find(cameraEvents.begin(), cameraEvents.end(), Shape(event)), cameraEvents.end())
        << event.dump();
    seen.insert(Shape(event));
  }
  // Every documented event but the progress line, which the shared virtual
  // clock may leave out: one camera's pauses can finish another's programming.
  seen.insert(cameraEvents[1]);
  EXPECT_EQ(seen.size(), cameraEvents.size());
  checked_.push_back("flash-all-events");

  // The station, ended once its three cameras are done: one verified, one of
  // another family, one whose flash reads back wrong; and a device that did
  // not answer.
  RunningCli station(CORVANE_CLI_PATH, {"--simulate=1:2,2:0,3:2:flip=3,4:2:mute", "--virtual-time",
                                        "flash", "--station", "--json", image});
  for (const char* camera :
       {"\"deviceNumber\":1,\"event\":\"result\"", "\"deviceNumber\":2,\"event\":\"result\"",
        "\"deviceNumber\":3,\"difference\"", "\"event\":\"silent-device\""}) {
    ASSERT_TRUE(station.WaitForOutput(camera)) << station.Stdout();
  }
  station.Signal(SIGINT);
  std::vector<json> stationShapes;
  for (const json& event : examples_["station-events"]) stationShapes.push_back(Shape(event));
  seen.clear();
  for (const json& event : JsonLines(station.Finish().out)) {
    if (event["event"] == "stage" && !event.contains("deviceNumber")) continue;  // the image's
    EXPECT_NE(std::find(stationShapes.begin(), stationShapes.end(), Shape(event)),
              stationShapes.end())
        << event.dump();
    seen.insert(Shape(event));
  }
  // As under --all, the progress line may be left out.
  seen.insert(stationShapes[2]);
  EXPECT_EQ(seen.size(), stationShapes.size());
  checked_.push_back("station-events");

  // The station's page: a camera's run as /events streams it, from the
  // camera's own event on (it arrives once the stream is followed), then
  // the snapshot.
  RunningCli paged(CORVANE_CLI_PATH, {"--simulate=1:2:arrive=1500", "--virtual-time", "flash",
                                      "--station", "--serve", "127.0.0.1:0", image});
  ASSERT_TRUE(paged.WaitForError("/\n")) << paged.Stderr();
  const std::uint16_t port = PagePort(paged.Stderr());
  web::test::RawClient events(port);
  events.Send("GET /events HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(events.ReadUntil("\"event\":\"result\"")) << events.Received();
  const std::vector<json> streamed = StreamedEvents(events.Received());
  const auto camera = std::find_if(streamed.begin(), streamed.end(), [](const json& event) {
    return event.contains("deviceNumber");
  });
  ASSERT_NE(camera, streamed.end());
  ExpectShape("page-camera", *camera);
  web::test::RawClient status(port);
  status.Send("GET /status.json HTTP/1.1\r\n\r\n");
  const std::string response = status.ReadToClose();
  ExpectShape("page-status", json::parse(response.substr(response.find("\r\n\r\n") + 4)));
  paged.Signal(SIGINT);
  paged.Finish();

  // A camera's run, then the device that did not answer.
  ASSERT_EQ(RunCli({"--simulate=7:2,8:2:mute", "--virtual-time", "flash", "--all", "--log",
                    dir_.Path("station.log"), image})
                .exitCode,
            76);
  const std::vector<std::uint8_t> log = dir_.Read("station.log");
  const std::vector<json> logLines = JsonLines(std::string(log.begin(), log.end()));
  ASSERT_EQ(logLines.size(), 2u);
  ExpectShape("log", logLines[0]);
  ExpectShape("log-silent", logLines[1]);

  // The same runs in a history, with a copy of the camera's run long after
  // so that the summary spans time.
  json later = logLines[0];
  later["time"] = "2099-01-01T00:00:00.000Z";
  std::ofstream(dir_.Path("station.log"), std::ios::app | std::ios::binary) << later.dump() << "\n";
  const std::string history = dir_.Path("station.db");
  ExpectShape("history-import",
              Document({"history", "--json", "--import", dir_.Path("station.log"), history}));
  const std::vector<json> runs = JsonLines(RunCli({"history", "--json", history}).out);
  ASSERT_EQ(runs.size(), 3u);
  ExpectShape("history-run", runs[0]);
  ExpectShape("history-run-silent", runs[1]);
  ExpectShape("history-summary", Document({"history", "--summary", "--json", history}));

  std::vector<std::string> all;
  for (const auto& [name, example] : examples_) all.push_back(name);
  std::sort(checked_.begin(), checked_.end());
  checked_.erase(std::unique(checked_.begin(), checked_.end()), checked_.end());
  EXPECT_EQ(checked_, all) << "an example in docs/json.md that no test checks";
}

}  // namespace
}  // namespace corvane::cli::test
