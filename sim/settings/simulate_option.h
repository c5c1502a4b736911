// SPDX-License-Identifier: Apache-2.0
#pragma once
// The virtual cameras that --simulate asks for. The text is a comma-separated
// list of cameras, each "deviceNumber:family" followed by optional settings
// ":key=value":
//   step=N      the step size the camera answers (0 or negative refuses)
//   prog=MS     how long the camera programs its flash
//   tag=N       the linkTag the camera hands out
//   cap=BYTES   the camera's flash capacity (a K or M suffix multiplies by 1024)
//   flip=OFFSET a defective flash cell: the byte there reads back inverted
//   done=N      once programmed, the camera answers N (0 to 255) instead of 100
//   refuse      the camera refuses the download
//   mute        the camera does not answer its identity requests at arrival,
//               so it never becomes a listed camera
//   late=SECONDS the camera answers each identity request only after SECONDS
//               (clock time: none with --virtual-time)
//   holds=FILE  the flash holds FILE's bytes from its start before any download
//   port=PATH   where the camera sits, e.g. 1-4.2; by default 1-N for the Nth
//               camera of the list
//   leave=WHAT  the camera is unplugged when the command WHAT arrives: info,
//               download, status (the first programming poll) or readback;
//               or, with a number, MS milliseconds after it was plugged in
//   arrive=MS   the camera is plugged in MS milliseconds after the start
//   replug=MS   once it left, the camera is plugged in again after MS
//               milliseconds, as a fresh camera with the same settings
// The times of arrive, leave and replug are real time, also with
// --virtual-time: they script what a technician does at a station.
// e.g. "7:2,9:0:step=64:prog=3000". "default" gives one camera of each
// family, "none" no camera at all.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::sim {

enum class LeaveAt { Never, Info, Download, Status, ReadBack };

struct SimulatedCameraSetup {
  std::uint32_t deviceNumber = 0;
  std::int32_t family = 0;
  std::optional<std::int32_t> stepSize;
  std::optional<std::uint32_t> programmingMs;
  std::optional<std::uint16_t> linkTag;
  std::optional<std::uint32_t> flashCapacity;
  std::optional<std::uint32_t> defectiveByte;
  std::optional<std::uint32_t> identityDelayMs;  // late=, in milliseconds
  std::optional<std::uint8_t> donePercent;
  std::optional<std::string> flashContentPath;
  std::string portPath;  // always set by ParseSimulateSpec
  bool refuseDownload = false;
  bool mute = false;
  LeaveAt leaveAt = LeaveAt::Never;
  std::optional<std::uint32_t> leaveAfterMs;  // after its arrival
  std::optional<std::uint32_t> arriveAfterMs;
  std::optional<std::uint32_t> replugAfterMs;
};

inline constexpr const char* kDefaultSimulation = "default";

// What is wrong with a settings text, and where in it.
class SimulateSettingsError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Throws SimulateSettingsError naming what is wrong with the text.
std::vector<SimulatedCameraSetup> ParseSimulateSpec(const std::string& text);

}  // namespace corvane::sim
