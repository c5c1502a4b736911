// SPDX-License-Identifier: Apache-2.0
// The udev rule shipped for normal users names exactly the cameras the bus
// looks for, so that a camera it finds is one the user may open. The build
// generates both the rule and the identifiers header from the same cache
// variables; this checks that the two agree.
#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "wire/usb_ids.h"

namespace corvane::usbtest {
namespace {

TEST(UdevRuleTest, GrantsTheLoggedInUserEveryCameraProduct) {
  std::ifstream rules(CORVANE_UDEV_RULE);
  ASSERT_TRUE(rules.is_open()) << CORVANE_UDEV_RULE;
  const std::regex rule(R"re(^SUBSYSTEM=="usb", ATTRS\{idVendor\}=="([0-9a-f]{4})", )re"
                        R"re(ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess"$)re");
  std::set<std::pair<unsigned long, unsigned long>> granted;
  for (std::string line; std::getline(rules, line);) {
    std::smatch match;
    if (std::regex_match(line, match, rule)) {
      granted.emplace(std::stoul(match[1], nullptr, 16), std::stoul(match[2], nullptr, 16));
    } else {
      EXPECT_TRUE(line.empty() || line[0] == '#') << "not understood: " << line;
    }
  }
  std::set<std::pair<unsigned long, unsigned long>> cameras;
  for (const std::uint16_t product : wire::kCameraProductIds) {
    cameras.emplace(wire::kCameraVendorId, product);
  }
  EXPECT_EQ(granted, cameras);
}

}  // namespace
}  // namespace corvane::usbtest
