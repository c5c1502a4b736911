// SPDX-License-Identifier: Apache-2.0
// What corvane-cli says of a camera that libusb could not open, from
// libusb's result to the words, in the terms of the platform it runs on.
#include <gtest/gtest.h>
#include <libusb.h>

#include "cli/commands/camera_choice.h"
#include "kit/libusb/open_status.h"

namespace corvane::cli {
namespace {

// Builds access problems from raw libusb results and compares the whole text that
// AccessProblemsText makes of them. ProblemAt sends each result through OpenStatusFromLibusb, so a
// case covers both the mapping and the wording. The tables differ by platform: LIBUSB_ERROR_ACCESS
// reads as busy on Windows and as no permission elsewhere.
kit::AccessProblem ProblemAt(const char* location, int libusbResult) {
  return {0x1209, 0x0001, location, kit::OpenStatusFromLibusb(libusbResult)};
}

TEST(AccessProblemsText, SaysWhyAndWhatToDoInThePlatformsTerms) {
#ifdef _WIN32
  constexpr const char* kHeld =
      "another program (Corvane or a second corvane-cli) has the camera open: close it and try "
      "again";
  constexpr const char* kNoDriver =
      "install the camera's driver (corvane.inf in the driver folder), see README";
  // Each camera gets its own clause, joined by a semicolon, but shared advice comes once at the
  // end, as the two busy cameras at devices 4 and 5 show. A plain failure such as LIBUSB_ERROR_IO
  // gets no advice.
  const struct {
    std::vector<kit::AccessProblem> problems;
    std::string text;
  } cases[] = {
      {{ProblemAt("bus 1 device 4", LIBUSB_ERROR_ACCESS)},
       "the camera 1209:0001 at bus 1 device 4 cannot be opened (busy); " + std::string(kHeld)},
      {{ProblemAt("bus 1 device 4", LIBUSB_ERROR_NOT_SUPPORTED)},
       "the camera 1209:0001 at bus 1 device 4 cannot be opened (no permission); " +
           std::string(kNoDriver)},
      {{ProblemAt("bus 1 device 4", LIBUSB_ERROR_ACCESS),
        ProblemAt("bus 1 device 5", LIBUSB_ERROR_ACCESS)},
       "the camera 1209:0001 at bus 1 device 4 cannot be opened (busy); the camera 1209:0001 at "
       "bus 1 device 5 cannot be opened (busy); " +
           std::string(kHeld)},
      {{ProblemAt("bus 1 device 4", LIBUSB_ERROR_IO)},
       "the camera 1209:0001 at bus 1 device 4 cannot be opened (failed)"},
  };
#else
  // Here the advice belongs to the missing permission, and a busy camera gets the bare reason.
  const struct {
    std::vector<kit::AccessProblem> problems;
    std::string text;
  } cases[] = {
      {{ProblemAt("bus 1 device 4", LIBUSB_ERROR_ACCESS)},
       "the camera 1209:0001 at bus 1 device 4 cannot be opened (no permission); the udev rule of "
       "the installation grants access, see README"},
      {{ProblemAt("bus 1 device 4", LIBUSB_ERROR_BUSY)},
       "the camera 1209:0001 at bus 1 device 4 cannot be opened (busy)"},
  };
#endif
  for (const auto& c : cases) EXPECT_EQ(AccessProblemsText(c.problems), c.text);
}

}  // namespace
}  // namespace corvane::cli
