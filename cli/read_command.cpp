// SPDX-License-Identifier: Apache-2.0
#include <cstdio>

#include "cli/camera_choice.h"
#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/output_target.h"
#include "cli/replace_file.h"
#include "flash/device_number_text.h"
#include "link/commands.h"

namespace corvane::cli {
namespace {

std::string CameraText(std::uint32_t camera) {
  return "camera " + DeviceNumberText(camera);
}

// The whole read-back in one block: the camera sends it in one exchange.
std::vector<std::uint8_t> ReadFlash(std::uint32_t camera, std::uint32_t length) {
  std::vector<std::uint8_t> bytes(length, 0);
  std::printf("Reading %u bytes of flash from %s\n", static_cast<unsigned>(length),
              CameraText(camera).c_str());
  std::fflush(stdout);
  // Whether the camera left cannot be told yet: its removal may still be
  // on its way.
  if (Succeeded(ReadBackFlash(camera, bytes.data(), length))) return bytes;
  throw Failure(kExitProtocol, CameraText(camera) + " did not send " + std::to_string(length) +
                                   " bytes of its flash (it left, or its flash is smaller); "
                                   "nothing was written");
}

}  // namespace

int RunRead(UsbSession& session, const std::optional<std::string>& device, std::uint32_t length,
            const std::string& out, RunLog* log) {
  session.HandleNotifications();
  const std::uint32_t camera = ChooseCamera(session.Cameras(), session.AccessProblems(), device);
  // Refused before the camera is read, not after.
  OutputTarget(out);

  LoggedRun logged(log, "read", camera, ImageFacts{length, ""});
  logged.Entered("reading");
  FlashOutcome failed{FlashFailure::ReadBackFailed, std::nullopt};
  try {
    const std::vector<std::uint8_t> bytes = ReadFlash(camera, length);
    logged.SetImage(FactsOf(bytes));
    failed.failure = FlashFailure::FileSystemError;
    logged.Entered("writing");
    ReplaceFile(out, bytes);
  } catch (const Failure& failure) {
    logged.End(failed, failure.code(), failure.what());
    throw;
  }
  const std::string done = std::to_string(length) + " bytes of flash written to " + out;
  std::printf("%s: %s\n", CameraText(camera).c_str(), done.c_str());
  logged.End({}, kExitOk, done);
  return kExitOk;
}

}  // namespace corvane::cli
