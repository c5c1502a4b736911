// SPDX-License-Identifier: Apache-2.0
// The WinUSB INF binds the driver to exactly the camera interfaces that the
// bus opens: the build generates it and the identifiers header from the same
// cache variables, and this checks that the two agree.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <tuple>

#include "wire/usb_ids.h"

namespace corvane {
namespace {

using HardwareId = std::tuple<unsigned long, unsigned long, unsigned long>;

std::string ReadInf() {
  std::ifstream inf(CORVANE_WINUSB_INF, std::ios::binary);
  EXPECT_TRUE(inf.is_open()) << CORVANE_WINUSB_INF;
  return {std::istreambuf_iterator<char>(inf), std::istreambuf_iterator<char>()};
}

TEST(WinusbInfTest, NamesTheCameraInterfaceOfEveryProduct) {
  const std::string inf = ReadInf();
  const std::regex model(
      R"re(%CameraName% = Camera_Install, USB\\VID_([0-9A-F]{4})&PID_([0-9A-F]{4})&MI_([0-9A-F]{2})\r\n)re");
  std::set<HardwareId> named;
  for (auto it = std::sregex_iterator(inf.begin(), inf.end(), model); it != std::sregex_iterator();
       ++it) {
    const std::smatch& match = *it;
    named.emplace(std::stoul(match[1], nullptr, 16), std::stoul(match[2], nullptr, 16),
                  std::stoul(match[3], nullptr, 16));
  }
  std::set<HardwareId> cameras;
  for (const std::uint16_t product : wire::kCameraProductIds) {
    cameras.emplace(wire::kCameraVendorId, product, wire::kCameraInterfaceNumber);
  }
  EXPECT_EQ(named, cameras);
}

// Windows reads an INF line by line in CR LF, and compares driver versions
// by DriverVer: month/day/year, then four numbers beginning with ours.
TEST(WinusbInfTest, HasWindowsLineEndsAndTheProjectVersion) {
  const std::string inf = ReadInf();
  EXPECT_EQ(std::regex_search(inf, std::regex("[^\r]\n")), false) << "a line ends in LF alone";
  std::smatch version;
  ASSERT_TRUE(std::regex_search(inf, version,
                                std::regex(R"(DriverVer   = \d{1,2}/\d{1,2}/\d{4},([0-9.]+)\r)")));
  EXPECT_EQ(version[1].str().rfind(std::string(CORVANE_PROJECT_VERSION) + ".", 0), 0u)
      << version[1];
}

}  // namespace
}  // namespace corvane
