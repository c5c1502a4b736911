// SPDX-License-Identifier: Apache-2.0
#include "sim/settings/virtual_cameras.h"

#include "sim/camera_commands.h"
#include "sim/virtual_camera.h"

namespace corvane::sim {

// Turns one parsed setup into a virtual camera: the family's default settings first, then the
// values the setup gives over them, then content and faults. Optional fields left empty keep what
// SettingsForFamily chose. The settings must be complete before the camera is built, since it
// keeps them const; the rest goes in afterwards through the camera's own methods. portPath and the
// times of arrive, leave and replug are not applied here.
std::shared_ptr<sim::VirtualCamera> MakeVirtualCamera(const SimulatedCameraSetup& setup,
                                                      const FlashContentReader& read) {
  sim::CameraSettings settings = sim::SettingsForFamily(setup.family, setup.deviceNumber);
  if (setup.stepSize) settings.stepSize = *setup.stepSize;
  if (setup.programmingMs) settings.programmingMs = *setup.programmingMs;
  if (setup.linkTag) settings.linkTag = *setup.linkTag;
  if (setup.flashCapacity) settings.flashCapacity = *setup.flashCapacity;
  if (setup.identityDelayMs) settings.identityDelayMs = *setup.identityDelayMs;
  auto camera = std::make_shared<sim::VirtualCamera>(settings);

  if (setup.flashContentPath) camera->PreloadFlash(read(*setup.flashContentPath));
  if (setup.defectiveByte) camera->SetDefectiveFlashByte(*setup.defectiveByte);
  if (setup.donePercent) camera->ReportDoneAs(*setup.donePercent);
  if (setup.refuseDownload) camera->SetBeginDownloadReply(sim::kDownloadTooLarge);
  // Both attempts of the first identity request wait in vain for the reply.
  if (setup.mute) {
    // Only In transfers fail, so the request itself still goes out. Each planned fault strikes
    // once, hence one for each attempt.
    for (int attempt = 0; attempt < 2; ++attempt) {
      camera->FailTransfer(sim::TransferFault{sim::TransferFault::Kind::Timeout,
                                              sim::LinkPhase::Any, sim::LinkDirection::In});
    }
  }
  switch (setup.leaveAt) {
    case LeaveAt::Never:
      break;
    case LeaveAt::Info:
      camera->UnplugAtCommand(wire::CMD_GET_INFO);
      break;
    case LeaveAt::Download:
      camera->UnplugAtCommand(wire::CMD_BEGIN_DOWNLOAD);
      break;
    case LeaveAt::Status:
      camera->UnplugAtCommand(wire::CMD_GET_PROGRAM_STATUS);
      break;
    case LeaveAt::ReadBack:
      camera->UnplugAtCommand(wire::CMD_READ_BACK);
      break;
  }
  return camera;
}

}  // namespace corvane::sim
