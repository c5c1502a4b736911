// SPDX-License-Identifier: Apache-2.0
#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/commands/camera_choice.h"
#include "cli/commands/commands.h"
#include "cli/records/file_writes.h"
#include "cli/views/json_output.h"
#include "cli/words/failure.h"
#include "cli/words/failure_notes.h"
#include "cli/words/flash_words.h"
#include "link/camera_port.h"
#include "link/commands.h"

namespace corvane::cli {
namespace {

// The camera read, and where it sits (empty when the bus cannot tell).
struct ReadCamera {
  std::uint32_t deviceNumber;
  std::string portPath;
  std::string Name() const { return CameraName(deviceNumber, portPath); }
};

// The whole read-back in one block: the camera sends it in one exchange.
std::vector<std::uint8_t> ReadFlash(UsbSession& session, const ReadCamera& reading,
                                    std::uint32_t length, bool json) {
  const std::uint32_t camera = reading.deviceNumber;
  std::vector<std::uint8_t> bytes(length, 0);
  if (!json) {
    std::printf("Reading %u bytes of flash from %s\n", static_cast<unsigned>(length),
                reading.Name().c_str());
    std::fflush(stdout);
  }
  FailureNotes notes(session.Failures(), "", camera);
  notes.Entered(FlashStage::Verifying);
  if (Succeeded(ReadBackFlash(camera, bytes.data(), length))) return bytes;
  throw Failure(kExitProtocol,
                reading.Name() + " did not send " + std::to_string(length) +
                    " bytes of its flash: " + notes.CameraCauseWords(),
                "nothing was written; check the cable and that `corvane-cli list` shows the "
                "camera, and that its flash holds at least " +
                    std::to_string(length) + " bytes, then run the read again");
}

void PrintDone(const ReadCamera& camera, std::uint32_t length, const std::string& out, bool json) {
  if (json) {
    nlohmann::json document = {{"deviceNumber", camera.deviceNumber}};
    // Left out where the bus cannot tell, as in list --json.
    if (!camera.portPath.empty()) document["portPath"] = camera.portPath;
    document["length"] = length;
    PutPath(document, "out", out);
    std::printf("%s\n", JsonText(document, -1).c_str());
    return;
  }
  std::printf("%s: %u bytes of flash written to %s\n", camera.Name().c_str(),
              static_cast<unsigned>(length), out.c_str());
}

}  // namespace

int RunRead(UsbSession& session, const std::optional<std::string>& device, std::uint32_t length,
            const std::string& out, bool json, KeptRuns* kept) {
  session.HandleNotifications();
  const std::uint32_t camera =
      ChooseCamera(session.Cameras(), session.AccessProblems(), device, session.SilentDevices());
  // Refused before the camera is read, not after.
  CheckedOutputTarget(out);
  const ReadCamera reading{camera, CameraPortPath(camera)};

  LoggedRun logged(kept, "read", camera, fleet::ImageFacts{length, "", ""});
  logged.Entered("reading");
  FlashOutcome failed{FlashFailure::ReadBackFailed, std::nullopt};
  try {
    const std::vector<std::uint8_t> bytes = ReadFlash(session, reading, length, json);
    logged.SetImage(fleet::FactsOf(bytes));
    failed.failure = FlashFailure::FileSystemError;
    logged.Entered("writing");
    WriteWholeFile(out, bytes);
  } catch (const Failure& failure) {
    logged.End(failed, failure.code(), failure.what());
    throw;
  }
  PrintDone(reading, length, out, json);
  logged.End({}, kExitOk, std::to_string(length) + " bytes of flash written to " + out);
  return kExitOk;
}

}  // namespace corvane::cli
