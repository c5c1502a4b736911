// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "flash_scene.h"
#include "platform/files/file.h"
#include "platform/memory/heap.h"
#include "platform/testing/file_failures.h"
#include "platform/testing/heap_failures.h"

namespace corvane::testing {
namespace {

using Codes = std::map<std::uint16_t, int>;
// Short names for the table of cases, where a row such as {{kInfo, 1}, {kBegin, 1}} means that
// each of these commands was sent once.
constexpr std::uint16_t kInfo = wire::CMD_GET_INFO;
constexpr std::uint16_t kBegin = wire::CMD_BEGIN_DOWNLOAD;
constexpr std::uint16_t kData = wire::CMD_DOWNLOAD_DATA;
constexpr std::uint16_t kReadBack = wire::CMD_READ_BACK;

// What a case changes in a scene that would otherwise succeed. Planned file
// and heap failures live until the run is over.
// Lengths beyond 32 bits, and a UTF-8 path, on every platform.
void ResizeFile(const std::string& path, std::uint64_t length) {
  // Goes through u8string because a path built from plain chars would be read in the system's code
  // page on Windows, not as UTF-8.
  std::filesystem::resize_file(std::u8string(path.begin(), path.end()), length);
}

// Handed to a case's arrange function before the run. It owns the planned failures, so they
// outlast arrange and stay in force during the run, until the test resets them.
struct Plan {
  FlashScene& scene;
  std::unique_ptr<ScopedFileFailure> fileFailure;
  std::unique_ptr<heap::ScopedAllocationFailure> allocationFailure;

  // Leaves the scene's own image file alone and points the view at a second one.
  void WriteFile(const std::vector<std::uint8_t>& bytes) {
    scene.view.filePath = scene.dir.Write("other.bin", bytes);
  }
  void OnStatus(const std::string& stage, std::function<void()> act) {
    // Copies stage and act, since the callback is called during the run, long after this method
    // has returned. There is one callback per view, so a second OnStatus in the same case replaces
    // the first.
    scene.view.onStatus = [stage, act](const std::string& status) {
      if (status == stage) act();
    };
  }
  // Waits for the stage before it plans the failure; planned at once, it would hit an earlier
  // allocation than the one meant. The callback holds a pointer to this Plan, which must therefore
  // stay where it is until the run is over.
  void FailNextAllocationAt(const std::string& stage) {
    OnStatus(stage,
             [this] { allocationFailure = std::make_unique<heap::ScopedAllocationFailure>(0); });
  }
  void FailFile(FileOperation operation, int error) {
    fileFailure = std::make_unique<ScopedFileFailure>(operation, error);
  }
  // Writes an empty file and stretches it, so no gigabytes of data have to be written.
  void Sized(std::uint64_t length) {
    scene.view.filePath = scene.dir.Write("huge.bin", {});
    std::filesystem::resize_file(
        std::u8string(scene.view.filePath.begin(), scene.view.filePath.end()), length);
  }
};

// One way for a run to fail: arrange spoils one thing in a working scene, and the other fields say
// what the user and the camera must have seen by then.
struct Case {
  const char* name;
  std::function<void(Plan&)> arrange;
  FlashFailure failure;
  std::string message;
  // Read at the moment the message is shown, because the clean-up empties the status line
  // afterwards.
  std::string statusWhileOpen;  // the last stage text, or none yet
  Codes sentToCamera;           // status polls left out: the wait has its own tests
};

// The rows follow the order of a run, from the controls to the comparison. The commands expected
// grow along with it: none before the camera is contacted, then the info request, the start of the
// download, the data and the read-back.
TEST(FlashFailure, EachFailureShowsItsOneMessageAndCleansUp) {
  std::vector<std::uint8_t> noMarker(4000, 0x5A);
  std::vector<std::uint8_t> wrongChecksum = SealedImage(0);
  // A single changed bit leaves the marker in place, so this file passes the marker check and
  // fails at the checksum.
  wrongChecksum[100] ^= 0x01;
  const std::string ioError = std::strerror(EIO);
  const std::string noSpace = std::strerror(ENOSPC);
  const Case cases[] = {
      {"no file, a camera selected",
       [](Plan& p) { p.scene.view.filePath.clear(); },
       FlashFailure::NoSourceFile,
       "No source file selected!",
       "",
       {}},
      {"no file, no camera selected",
       [](Plan& p) {
         // With both missing, the message must be the one about the file: it is checked before the
         // camera selection.
         p.scene.view.filePath.clear();
         p.scene.view.deviceText.clear();
       },
       FlashFailure::NoSourceFile,
       "No source file selected!",
       "",
       {}},
      {"no camera selected",
       [](Plan& p) { p.scene.view.deviceText.clear(); },
       FlashFailure::NoDeviceSelected,
       "No device selected!",
       "",
       {}},
      {"a selection that is no 32-bit number",
       [](Plan& p) { p.scene.view.deviceText = "4294967296"; },
       FlashFailure::NoDeviceSelected,
       "No device selected!",
       "",
       {}},
      {"a missing file",
       [](Plan& p) { p.scene.view.filePath = p.scene.dir.File("absent.bin"); },
       FlashFailure::CannotOpenFile,
       "Not able to open selected file",
       "Opening file",
       {}},
      {"a directory",
       [](Plan& p) { p.scene.view.filePath = p.scene.dir.path(); },
       FlashFailure::CannotOpenFile,
       "Not able to open selected file",
       "Opening file",
       {}},
      {"an empty file",
       [](Plan& p) { p.WriteFile({}); },
       FlashFailure::FileSize,
       "File size error",
       "Opening file",
       {}},
      {"a file of 4 GiB",
       [](Plan& p) { p.Sized(std::uint64_t{1} << 32); },
       FlashFailure::FileSize,
       "File size error",
       "Opening file",
       {}},
      {"a file of 4 GiB and 5 bytes",
       [](Plan& p) { p.Sized((std::uint64_t{1} << 32) + 5); },
       FlashFailure::FileSize,
       "File size error",
       "Opening file",
       {}},
      {"the length cannot be taken",
       [](Plan& p) { p.FailFile(FileOperation::Length, EIO); },
       FlashFailure::FileSystemError,
       ioError,
       "Opening file",
       {}},
      {"no memory for the image",
       [](Plan& p) { p.FailNextAllocationAt("Opening file"); },
       FlashFailure::NoImageMemory,
       "Not able to alocate enough memory",
       "Opening file",
       {}},
      {"the file shrinks before it is read",
       [](Plan& p) {
         // The file is cut to 10 bytes when the reading stage is announced, after its length was
         // taken. The read then yields fewer bytes than the length promised, which is a read error
         // and not a size error. The path is copied into the callback, so it does not depend on
         // the view.
         const std::string path = p.scene.view.filePath;
         p.OnStatus("Reading data from file", [path] { ResizeFile(path, 10); });
       },
       FlashFailure::ReadError,
       "Read error",
       "Reading data from file",
       {}},
      {"the read fails",
       [](Plan& p) { p.FailFile(FileOperation::Read, EIO); },
       FlashFailure::FileSystemError,
       ioError,
       "Reading data from file",
       {}},
      {"the close fails",
       [](Plan& p) { p.FailFile(FileOperation::Close, ENOSPC); },
       FlashFailure::FileSystemError,
       noSpace,
       "Reading data from file",
       {}},
      {"no notice marker",
       [&](Plan& p) { p.WriteFile(noMarker); },
       FlashFailure::InvalidFile,
       "Invalid file!",
       "Checking data",
       {}},
      {"a wrong checksum",
       [&](Plan& p) { p.WriteFile(wrongChecksum); },
       FlashFailure::WrongChecksum,
       "Wrong checksum!",
       "Checking data",
       {}},
      {"a camera that is not attached",
       [](Plan& p) { p.scene.view.deviceText = "999"; },
       FlashFailure::CannotContactCamera,
       "Error while contacting camera!",
       "Contacting camera",
       {}},
      {"a camera without a model tag",
       [](Plan& p) {
         // Takes the settings of a working camera and replaces only its info. The camera is thus
         // reached and answers once, but the run ends there.
         sim::CameraSettings settings = sim::SettingsForFamily(0, 77);
         settings.info = sim::DefaultCameraInfo(-1);
         p.scene.camera = p.scene.PlugAndSelect(settings);
       },
       FlashFailure::CannotContactCamera,
       "Error while contacting camera!",
       "Contacting camera",
       {{kInfo, 1}}},
      {"an image of another family",
       [](Plan& p) { p.WriteFile(SealedImage(1)); },
       FlashFailure::IncompatibleCamera,
       "Binary file is incompatible with this type of camera!",
       "Contacting camera",
       {{kInfo, 1}}},
      {"the camera refuses the download",
       [](Plan& p) { p.scene.camera->SetBeginDownloadReply(-1); },
       FlashFailure::DownloadFailed,
       "Error while downlading data",
       "Downloading data to device",
       {{kInfo, 1}, {kBegin, 1}}},
      {"the camera refuses the data",
       [](Plan& p) { p.scene.camera->SetDownloadDataReply(-5); },
       FlashFailure::DownloadFailed,
       "Error while downlading data",
       "Downloading data to device",
       {{kInfo, 1}, {kBegin, 1}, {kData, 1}}},
      {"no memory for the verification",
       [](Plan& p) { p.FailNextAllocationAt("Verifying flash data"); },
       FlashFailure::NoVerificationMemory,
       "Not able to allocate enough memory for verification",
       "Verifying flash data",
       {{kInfo, 1}, {kBegin, 1}, {kData, 1}}},
      {"the camera leaves before the read-back",
       [](Plan& p) { p.scene.camera->UnplugAtCommand(kReadBack); },
       FlashFailure::ReadBackFailed,
       "Error while reading from device",
       "Verifying flash data",
       {{kInfo, 1}, {kBegin, 1}, {kData, 1}, {kReadBack, 1}}},
      {"a flash cell that does not keep its byte",
       [](Plan& p) { p.scene.camera->SetDefectiveFlashByte(321); },
       FlashFailure::VerificationFailed,
       "Verification failed",
       "Verifying flash data",
       {{kInfo, 1}, {kBegin, 1}, {kData, 1}, {kReadBack, 1}}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each row, so that events, commands and trace records hold this run alone.
    // The plan refers to the scene and is declared after it, so it is destroyed first.
    FlashScene scene;
    Plan plan{scene, nullptr, nullptr};
    c.arrange(plan);

    const FlashOutcome outcome = scene.Run();
    // Ends the planned failures before the checks, so that one the run never met cannot strike a
    // later call.
    plan.fileFailure.reset();
    plan.allocationFailure.reset();

    EXPECT_EQ(outcome.failure, c.failure);
    const std::vector<ViewEvent> messages = scene.view.Messages();
    // Exactly one message: a failure must be neither silent nor followed by a second box. The
    // assertion also guards the use of messages[0] below.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, ViewEvent::Kind::Failure)
        << "a failure box, bearing the app's name";
    EXPECT_EQ(messages[0].text, c.message);
    EXPECT_EQ(scene.view.failures(), std::vector<FlashFailure>{c.failure}) << "told by its kind";
    EXPECT_EQ(messages[0].statusWhileOpen, c.statusWhileOpen);
    Codes sent = scene.Commands();
    // The number of status polls depends on how long the wait lasts, so they are taken out before
    // the exact comparison.
    sent.erase(wire::CMD_GET_PROGRAM_STATUS);
    EXPECT_EQ(sent, c.sentToCamera);
    // A row without expected commands must also show no bulk transfer in the recorded trace,
    // whichever camera it might have gone to.
    if (c.sentToCamera.empty()) {
      for (const kit::TraceRecord& record : scene.rig.trace.Records()) {
        EXPECT_NE(record.kind, kit::TraceRecord::Kind::Bulk) << "the camera was not contacted";
      }
    }
    // The clean-up: the bar at 0, then the status line emptied, last of all.
    const std::vector<ViewEvent>& events = scene.view.events();
    // At least three events are needed for the first one and the last two to be different events.
    // The controls must be read before anything else happens.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().kind, ViewEvent::Kind::ReadControls);
    EXPECT_EQ(events[events.size() - 2].kind, ViewEvent::Kind::Progress);
    EXPECT_EQ(events[events.size() - 2].percent, 0);
    EXPECT_EQ(events.back().kind, ViewEvent::Kind::ClearStatus);
    // The difference is filled in for a failed comparison only; any other failure must leave it
    // empty.
    EXPECT_EQ(outcome.firstDifference.has_value(), c.failure == FlashFailure::VerificationFailed);
  }
}

TEST(FlashFailure, AVerificationFailureNamesTheFirstDifference) {
  FlashScene scene;
  scene.camera->SetDefectiveFlashByte(2000);
  // The higher offset is set first on purpose: the result must be 321 because it is the lowest
  // offset, not because it was set first.
  scene.camera->SetDefectiveFlashByte(321);
  const FlashOutcome outcome = scene.Run();
  ASSERT_EQ(outcome.failure, FlashFailure::VerificationFailed);
  ASSERT_TRUE(outcome.firstDifference);
  EXPECT_EQ(outcome.firstDifference->offset, 321u);
  EXPECT_EQ(outcome.firstDifference->expected, scene.image[321]);
  // A defective cell reads back with its bits inverted, so an expected 0x08 is found as 0xf7. The
  // cast brings the int that ~ yields back to one byte.
  EXPECT_EQ(outcome.firstDifference->found, static_cast<std::uint8_t>(~scene.image[321]));
}

}  // namespace
}  // namespace corvane::testing
