/*
 * Builds simulated cameras from their specs and plugs them into a simulated bus, in the order
 * given. Each camera starts from its family's settings, takes the spec's overrides, and then gets
 * its faults; an empty list gives a bus with no cameras.
 */
#include "cli/virtual_cameras.h"

#include "kit/simulated_bus.h"
#include "sim/camera_commands.h"
#include "sim/virtual_camera.h"

namespace corvane::cli {
namespace {

std::shared_ptr<sim::VirtualCamera> MakeCamera(const SimulatedCameraSpec& spec) {
  sim::CameraSettings settings = sim::SettingsForFamily(spec.family, spec.deviceNumber);
  // An option left unset keeps the family's value.
  if (spec.stepSize) settings.stepSize = *spec.stepSize;
  if (spec.programmingMs) settings.programmingMs = *spec.programmingMs;
  if (spec.linkTag) settings.linkTag = *spec.linkTag;
  // The overrides come first because the camera is constructed from the settings; the faults below
  // are set on the finished camera.
  auto camera = std::make_shared<sim::VirtualCamera>(settings);

  if (spec.defectiveByte) camera->SetDefectiveFlashByte(*spec.defectiveByte);
  if (spec.refuseDownload) camera->SetBeginDownloadReply(sim::kDownloadTooLarge);
  // The camera unplugs at the command that stands for the chosen phase.
  switch (spec.leaveAt) {
    case LeaveAt::Never:
      break;
    case LeaveAt::Info:
      camera->UnplugAtCommand(sim::CMD_GET_INFO);
      break;
    case LeaveAt::Download:
      camera->UnplugAtCommand(sim::CMD_BEGIN_DOWNLOAD);
      break;
    case LeaveAt::Status:
      camera->UnplugAtCommand(sim::CMD_GET_PROGRAM_STATUS);
      break;
    case LeaveAt::ReadBack:
      camera->UnplugAtCommand(sim::CMD_READ_BACK);
      break;
  }
  return camera;
}

}  // namespace

std::unique_ptr<kit::Bus> MakeVirtualCameraBus(const std::vector<SimulatedCameraSpec>& cameras) {
  auto bus = std::make_unique<kit::SimulatedBus>();
  for (const SimulatedCameraSpec& spec : cameras) bus->Plug(MakeCamera(spec));
  return bus;
}

}  // namespace corvane::cli
