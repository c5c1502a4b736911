// SPDX-License-Identifier: Apache-2.0
#include "sim/settings/simulate_option.h"

#include <charconv>
#include <map>
#include <set>
#include <string_view>

#include "kit/port_path.h"
#include "platform/byte_size.h"
#include "wire/device_number_text.h"

namespace corvane::sim {
namespace {

// Distinct deviceNumbers, one camera of each family.
constexpr std::string_view kDefaultCameras = "1:0,2:1,3:2";
constexpr std::string_view kNoCameras = "none";

// The whole value, to say where in it a problem lies.
struct SimulateValue {
  std::string_view whole;

  // `part` is a view into `whole`; characters are counted from 1.
  [[noreturn]] void Malformed(std::string_view part, const std::string& why) const {
    const auto at = static_cast<std::size_t>(part.data() - whole.data()) + 1;
    throw SimulateSettingsError("malformed --simulate value \"" + std::string(whole) +
                                "\" at character " + std::to_string(at) + ": " + why);
  }
};

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

// As every size; nothing beyond 4 GiB - 1.
std::optional<std::uint32_t> ParseCapacity(std::string_view text) {
  const auto bytes = ParseByteSize(text);
  if (!bytes || *bytes == 0 || *bytes > UINT32_MAX) return {};
  return static_cast<std::uint32_t>(*bytes);
}

// Whole seconds, as milliseconds.
std::optional<std::uint32_t> ParseSeconds(std::string_view text) {
  const auto seconds = ParseNumber<std::uint32_t>(text);
  if (!seconds || *seconds > UINT32_MAX / 1000) return {};
  return *seconds * 1000;
}

std::optional<LeaveAt> ParseLeave(std::string_view text) {
  if (text == "info") return LeaveAt::Info;
  if (text == "download") return LeaveAt::Download;
  if (text == "status") return LeaveAt::Status;
  if (text == "readback") return LeaveAt::ReadBack;
  return {};
}

// The name of a setting: what comes before its '='.
std::string_view SettingKey(std::string_view setting) {
  return setting.substr(0, setting.find('='));
}

bool IsFlagSetting(std::string_view key) {
  return key == "refuse" || key == "mute";
}

// A valued setting's parser: true when its value was taken.
using ValuedSetting = bool (*)(SimulatedCameraSetup& setup, std::string_view value);

bool TakeLeave(SimulatedCameraSetup& setup, std::string_view value) {
  if ((setup.leaveAfterMs = ParseNumber<std::uint32_t>(value))) return true;
  const auto leave = ParseLeave(value);
  if (leave) setup.leaveAt = *leave;
  return bool(leave);
}

// Every setting with a value, by name: the one list both applying a setting
// and telling an unknown name from a wrong value go by.
const std::map<std::string_view, ValuedSetting>& ValuedSettings() {
  static const std::map<std::string_view, ValuedSetting> settings = {
      {"step", [](auto& setup,
                  auto value) { return bool(setup.stepSize = ParseNumber<std::int32_t>(value)); }},
      {"prog",
       [](auto& setup, auto value) {
         return bool(setup.programmingMs = ParseNumber<std::uint32_t>(value));
       }},
      {"tag", [](auto& setup,
                 auto value) { return bool(setup.linkTag = ParseNumber<std::uint16_t>(value)); }},
      {"cap",
       [](auto& setup, auto value) { return bool(setup.flashCapacity = ParseCapacity(value)); }},
      {"flip",
       [](auto& setup, auto value) {
         return bool(setup.defectiveByte = ParseNumber<std::uint32_t>(value));
       }},
      {"late",
       [](auto& setup, auto value) { return bool(setup.identityDelayMs = ParseSeconds(value)); }},
      {"done",
       [](auto& setup, auto value) {
         return bool(setup.donePercent = ParseNumber<std::uint8_t>(value));
       }},
      {"holds",
       [](auto& setup, auto value) {
         if (!value.empty()) setup.flashContentPath = std::string(value);
         return !value.empty();
       }},
      {"port",
       [](auto& setup, auto value) {
         if (kit::IsPortPath(value)) setup.portPath = std::string(value);
         return kit::IsPortPath(value);
       }},
      {"arrive",
       [](auto& setup, auto value) {
         return bool(setup.arriveAfterMs = ParseNumber<std::uint32_t>(value));
       }},
      {"replug",
       [](auto& setup, auto value) {
         return bool(setup.replugAfterMs = ParseNumber<std::uint32_t>(value));
       }},
      {"leave", TakeLeave},
  };
  return settings;
}

bool IsSettingName(std::string_view key) {
  return IsFlagSetting(key) || ValuedSettings().contains(key);
}

// True when `setting` is one of the optional settings and was applied.
bool ApplySetting(SimulatedCameraSetup& setup, std::string_view setting) {
  const auto equals = setting.find('=');
  const auto key = SettingKey(setting);
  if (equals == std::string_view::npos) {
    if (key == "refuse") setup.refuseDownload = true;
    if (key == "mute") setup.mute = true;
    return IsFlagSetting(key);
  }
  const auto valued = ValuedSettings().find(key);
  return valued != ValuedSettings().end() && valued->second(setup, setting.substr(equals + 1));
}

// An unknown name, or a known one whose value is wrong for it.
[[noreturn]] void RefuseSetting(const SimulateValue& entered, std::string_view setting) {
  const std::string key(SettingKey(setting));
  if (!IsSettingName(key)) entered.Malformed(setting, "\"" + key + "\" is no setting (see --help)");
  const auto equals = setting.find('=');
  const std::string value(equals == std::string_view::npos ? "" : setting.substr(equals + 1));
  entered.Malformed(setting, "\"" + value + "\" is no value for the setting " + key +
                                 (IsFlagSetting(key) ? ", which takes none" : " (see --help)"));
}

// A later value of the same setting would silently win over the first.
void ApplySettings(const SimulateValue& entered, SimulatedCameraSetup& setup,
                   const std::vector<std::string_view>& settings) {
  std::set<std::string_view> given;
  for (const std::string_view setting : settings) {
    if (!given.insert(SettingKey(setting)).second) {
      entered.Malformed(setting,
                        std::string(SettingKey(setting)) + " is given twice for one camera");
    }
    if (!ApplySetting(setup, setting)) RefuseSetting(entered, setting);
  }
}

bool IsDriveLetterPathStart(std::string_view field, std::string_view next) {
  return field.size() == 7 && field.starts_with("holds=") &&
         ((field[6] >= 'A' && field[6] <= 'Z') || (field[6] >= 'a' && field[6] <= 'z')) &&
         !next.empty() && (next[0] == '\\' || next[0] == '/');
}

// A Windows path in holds= starts with its drive ("C:\..."): that colon
// separates no setting, so the drive and the rest stay one field. Fields
// are views into one text, so the joined field spans both with the colon.
std::vector<std::string_view> JoinDrivePaths(std::vector<std::string_view> fields) {
  for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
    if (!IsDriveLetterPathStart(fields[i], fields[i + 1])) continue;
    fields[i] = std::string_view(fields[i].data(), fields[i].size() + 1 + fields[i + 1].size());
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  return fields;
}

SimulatedCameraSetup ParseCamera(const SimulateValue& entered, std::string_view camera) {
  const auto fields = JoinDrivePaths(Split(camera, ':'));
  if (fields.size() < 2) {
    entered.Malformed(camera, "\"" + std::string(camera) + "\" is not deviceNumber:family");
  }

  SimulatedCameraSetup setup;
  const auto number = ParseDeviceNumberText(std::string(fields[0]));
  if (!number) {
    entered.Malformed(fields[0], "\"" + std::string(fields[0]) + "\" is not a deviceNumber");
  }
  setup.deviceNumber = *number;

  const auto family = ParseNumber<std::int32_t>(fields[1]);
  if (!family || *family < 0 || *family > 2) {
    entered.Malformed(fields[1], "family \"" + std::string(fields[1]) + "\" is not 0, 1 or 2");
  }
  setup.family = *family;
  ApplySettings(entered, setup, {fields.begin() + 2, fields.end()});
  if (setup.replugAfterMs && setup.leaveAt == LeaveAt::Never && !setup.leaveAfterMs) {
    entered.Malformed(camera, "replug needs a leave setting: the camera never leaves");
  }
  return setup;
}

}  // namespace

std::vector<SimulatedCameraSetup> ParseSimulateSpec(const std::string& text) {
  if (text == kNoCameras) return {};
  // An empty value is a mistake more likely than a wish for the default.
  if (text.empty()) {
    SimulateValue{text}.Malformed(text,
                                  "it is empty; --simulate alone gives the default cameras, "
                                  "--simulate=none gives none");
  }
  const SimulateValue entered{text == kDefaultSimulation ? kDefaultCameras
                                                         : std::string_view(text)};
  std::vector<SimulatedCameraSetup> setups;
  std::set<std::uint32_t> numbers;
  std::set<std::string> ports;
  for (const auto camera : Split(entered.whole, ',')) {
    setups.push_back(ParseCamera(entered, camera));
    SimulatedCameraSetup& setup = setups.back();
    if (!numbers.insert(setup.deviceNumber).second) {
      entered.Malformed(camera,
                        "deviceNumber " + DeviceNumberText(setup.deviceNumber) + " is given twice");
    }
    if (setup.portPath.empty()) setup.portPath = "1-" + std::to_string(setups.size());
    if (!ports.insert(setup.portPath).second) {
      entered.Malformed(camera, "two cameras sit at port " + setup.portPath);
    }
  }
  return setups;
}

}  // namespace corvane::sim
