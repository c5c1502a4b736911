// SPDX-License-Identifier: Apache-2.0
#include "cli/words/silent_device_words.h"

#include <cstdio>

#include "cli/options/port_path.h"
#include "cli/options/program_name.h"
#include "cli/words/exit_codes.h"
#include "cli/words/flash_words.h"

namespace corvane::cli {

// Words a device that is attached but silent, for stderr, for a flash's message and for JSON. The
// cause comes from SilentCause in all of them, and SilentDeviceEvent builds on SilentDeviceJson,
// so a change to either carries through to its users.
std::string UsbIdText(const fleet::SilentDevice& device) {
  char id[16];
  // Padding to four digits keeps leading zeros, so product id 1 reads "0001"; both ids, the colon
  // and the null take 10 bytes.
  std::snprintf(id, sizeof id, "%04x:%04x", device.vendorId, device.productId);
  return id;
}

std::string SilentCause(const fleet::SilentDevice& device) {
  // Passed as attached because the device is still on the bus: without a failure status the words
  // are "the camera answered with an error", not that it left.
  return CauseWords(device.failure, true);
}

std::string SilentMessage(const fleet::SilentDevice& device) {
  return std::string(kNoAnswer) + ": " + SilentCause(device);
}

void PrintSilentDevice(const fleet::SilentDevice& device, const std::string& next) {
  const std::string where = device.portPath.empty() ? "" : " at " + device.portPath;
  PrintError("a device with the camera's USB ids " + UsbIdText(device) + where +
             " is attached but gave no answer to its identity request: " + SilentCause(device));
  PrintError("hint: unplug it and plug it in again (or switch the camera off and on), then run `" +
             next + "` again; `--capture FILE` records what it said");
}

// Returns copies in the order of `devices`; OnPorts alone decides which match.
std::vector<fleet::SilentDevice> SilentDevicesOnPorts(
    const std::vector<fleet::SilentDevice>& devices, const std::vector<std::string>& ports) {
  std::vector<fleet::SilentDevice> chosen;
  for (const fleet::SilentDevice& device : devices) {
    if (OnPorts(device.portPath, ports)) chosen.push_back(device);
  }
  return chosen;
}

nlohmann::json SilentDeviceJson(const fleet::SilentDevice& device) {
  return {{"portPath", device.portPath}, {"usbId", UsbIdText(device)},
          {"problem", kNoAnswer},        {"cause", SilentCause(device)},
          {"outcome", "failed"},         {"exitCode", kExitProtocol}};
}

nlohmann::json SilentDeviceEvent(const fleet::SilentDevice& device) {
  nlohmann::json event = SilentDeviceJson(device);
  event["event"] = "silent-device";
  return event;
}

}  // namespace corvane::cli
