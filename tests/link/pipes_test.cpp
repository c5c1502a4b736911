// SPDX-License-Identifier: Apache-2.0
#include "link/pipes.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace corvane {
namespace {

// Builds a device description from each case's endpoint list, passes it to FindBulkPipes and
// compares the outcome with the expected pair of pipes. A case without an expected pair must make
// the search fail. The description has one configuration, one interface and one setting, so only
// the order, addresses and attributes of the endpoints vary.
struct Endpoint {
  std::uint8_t address;
  std::uint8_t attributes;
};

struct PipeCase {
  const char* name;
  std::vector<Endpoint> endpoints;
  std::optional<BulkPipes> expected;
};

// A description of one interface with the given endpoints, as the kit gives it.
struct Description {
  // The structures point at each other inside this object, so a copy would still point into the
  // original.
  explicit Description(const std::vector<Endpoint>& list) {
    for (const Endpoint& e : list) endpoints.push_back({7, 5, e.address, e.attributes, 64, 0});
    setting.Descriptor.bNumEndpoints = static_cast<std::uint8_t>(endpoints.size());
    // Taken only after the loop, because push_back may move the elements.
    setting.pEndpointDescriptors = endpoints.empty() ? nullptr : endpoints.data();
    interface.pAlternateSettings = &setting;
    interface.dwNumAltSettings = 1;
    interface.pActiveAltSetting = &setting;
    config.dwNumInterfaces = 1;
    config.pInterfaces = &interface;
    device.pConfigs = &config;
    device.dwNumConfigs = 1;
  }
  std::vector<WDU_ENDPOINT_DESCRIPTOR> endpoints;
  WDU_ALTERNATE_SETTING setting{};
  WDU_INTERFACE interface {};
  WDU_CONFIGURATION config{};
  WDU_DEVICE device{};
};

class FindBulkPipesTest : public ::testing::TestWithParam<PipeCase> {};

TEST_P(FindBulkPipesTest, Walk) {
  const PipeCase& c = GetParam();
  Description description(c.endpoints);
  // No case uses address 0xEE, so a pipe left unset on success shows up.
  BulkPipes pipes{0xEE, 0xEE};
  const bool found = FindBulkPipes(description.device, &pipes);
  ASSERT_EQ(found, c.expected.has_value());
  if (found) {
    EXPECT_EQ(pipes.in, c.expected->in);
    EXPECT_EQ(pipes.out, c.expected->out);
  }
}

// Bit 7 of an address marks an IN endpoint; attribute 2 is bulk, 3 interrupt. In
// StopsOnceBothKnown, 0x02 would replace 0x01 if the walk went on.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindBulkPipesTest,
    ::testing::Values(
        PipeCase{"OneOfEach", {{0x01, 2}, {0x81, 2}}, BulkPipes{0x81, 0x01}},
        PipeCase{
            "LaterInReplacesEarlier", {{0x81, 2}, {0x82, 2}, {0x01, 2}}, BulkPipes{0x82, 0x01}},
        PipeCase{"StopsOnceBothKnown", {{0x01, 2}, {0x81, 2}, {0x02, 2}}, BulkPipes{0x81, 0x01}},
        PipeCase{"NoEndpoints", {}, std::nullopt},
        PipeCase{"OnlyIn", {{0x81, 2}, {0x82, 2}}, std::nullopt},
        PipeCase{"OnlyOut", {{0x01, 2}}, std::nullopt},
        PipeCase{"OnlyInterrupt", {{0x81, 3}, {0x01, 3}}, std::nullopt},
        // The whole attribute byte is compared: bulk with extra bits is not bulk.
        PipeCase{"AttributeByteComparedWhole",
                 {{0x81, 2 | 0x04}, {0x01, 2}, {0x82, 2}},
                 BulkPipes{0x82, 0x01}},
        PipeCase{"InterruptSkipped", {{0x83, 3}, {0x81, 2}, {0x01, 2}}, BulkPipes{0x81, 0x01}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane
