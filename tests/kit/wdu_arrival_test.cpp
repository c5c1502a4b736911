// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "tests/kit/kit_fixture.h"

namespace corvane::kit::test {
namespace {

using Kind = Report::Kind;
using WduArrival = KitFixture;

// Keeps the order of the reports, so comparing with a plain list checks the order as well as the
// selection.
std::vector<std::uint8_t> Interfaces(const std::vector<Report>& reports) {
  std::vector<std::uint8_t> numbers;
  for (const Report& r : reports) numbers.push_back(r.interfaceNumber);
  return numbers;
}

TEST_F(WduArrival, ReportsEveryInterfaceOfDevicesPresentAndPluggedLater) {
  // Plugged before Open, so this device is found when the connection starts; the second one below
  // arrives while it is running.
  Plug(NewDevice());
  ASSERT_EQ(Open(), KIT_SUCCESS);
  EXPECT_TRUE(WaitForAttachedReports(driver_, 5000));
  // Delivered before the wait returned, in interface order.
  std::vector<Report> early = log_.Reports();
  ASSERT_EQ(early.size(), 4u);
  EXPECT_EQ(Interfaces(early), (std::vector<std::uint8_t>{0, 1, 2, 3}));

  Plug(NewDevice(FourInterfaceDevice(0x0043)));
  // A later arrival is reported from another thread, so the test waits for the total: four early
  // reports plus four new ones.
  std::vector<Report> all = log_.WaitFor(8);
  ASSERT_EQ(all.size(), 8u);
  std::set<WDU_DEVICE_HANDLE> handles;
  for (const Report& r : all) {
    EXPECT_EQ(r.kind, Kind::Attach);
    EXPECT_TRUE(r.descriptionWellFormed);
    EXPECT_NE(r.thread, std::this_thread::get_id());
    handles.insert(r.handle);
  }
  EXPECT_EQ(handles.size(), 8u) << "every interface has its own handle";
  // The first device fills places 0 to 3, so place 4 is the second device's first interface.
  EXPECT_EQ(all[4].productId, 0x0043);
}

TEST_F(WduArrival, WaitForAttachedReportsWithNothingAttached) {
  ASSERT_EQ(Open(), KIT_SUCCESS);
  // Having nothing to report must count as finished, not as a failed wait.
  EXPECT_TRUE(WaitForAttachedReports(driver_, 5000));
  EXPECT_TRUE(log_.Reports().empty());
}

// One row of the matching table. The name becomes part of the test's name, so it must be unique
// and made of characters that GoogleTest accepts there; reported lists the interface numbers in
// arrival order.
struct MatchCase {
  const char* name;
  std::vector<WDU_MATCH_TABLE> matches;
  std::vector<std::uint8_t> reported;
};
// GoogleTest finds this by name and prints the case's name instead of its raw bytes.
void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << c.name;
}

class WduMatching : public KitFixture, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(WduMatching, ReportsTheSelectedInterfaces) {
  // The device class is 0xEF so that device-class fields can be told apart.
  Plug(NewDevice(MakeDeviceInfo(kVendor, kProduct,
                                {{0, 0x03, 0x01, 0x01, {0x83}},
                                 {1, 0x0A, 0x00, 0x00, {}},
                                 {2, 0xFF, 0x02, 0x00, {}},
                                 {3, 0xFF, 0x10, 0x05, {0x01, 0x81}}},
                                0xEF)));
  ASSERT_EQ(Open(GetParam().matches), KIT_SUCCESS);
  ASSERT_TRUE(WaitForAttachedReports(driver_, 5000));
  EXPECT_EQ(Interfaces(log_.Reports()), GetParam().reported);
}

// A zero field matches anything. The fields of one entry must all match, while the entries are
// alternatives: class 0xFF selects interfaces 2 and 3, and adding subclass 0x10 leaves only 3. An
// interface that several entries match is still reported once.
INSTANTIATE_TEST_SUITE_P(
    Fields, WduMatching,
    ::testing::Values(MatchCase{"AllWildcards", {{0, 0, 0, 0, 0, 0, 0}}, {0, 1, 2, 3}},
                      MatchCase{
                          "VendorAndProduct", {{kVendor, kProduct, 0, 0, 0, 0, 0}}, {0, 1, 2, 3}},
                      MatchCase{"OtherVendor", {{0x9999, 0, 0, 0, 0, 0, 0}}, {}},
                      MatchCase{"OtherProduct", {{kVendor, 0x0001, 0, 0, 0, 0, 0}}, {}},
                      MatchCase{"DeviceClass", {{0, 0, 0xEF, 0, 0, 0, 0}}, {0, 1, 2, 3}},
                      MatchCase{"OtherDeviceClass", {{0, 0, 0x02, 0, 0, 0, 0}}, {}},
                      MatchCase{"InterfaceClass", {{kVendor, 0, 0, 0, 0xFF, 0, 0}}, {2, 3}},
                      MatchCase{"InterfaceSubClass", {{kVendor, 0, 0, 0, 0xFF, 0x10, 0}}, {3}},
                      MatchCase{"InterfaceProtocol", {{0, 0, 0, 0, 0, 0, 0x01}}, {0}},
                      MatchCase{"SecondEntryMatches",
                                {{0x9999, 0, 0, 0, 0, 0, 0}, {kVendor, kProduct, 0, 0, 0x0A, 0, 0}},
                                {1}},
                      MatchCase{"TwoEntriesOneInterfaceReportedOnce",
                                {{kVendor, 0, 0, 0, 0, 0, 0}, {0, kProduct, 0, 0, 0, 0, 0}},
                                {0, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WduArrival, AcknowledgeDecidesWhichInterfacesAreTaken) {
  // Takes interface 3 and declines the other three, though all four are still offered.
  log_.AnswerWith([](const Report& r) { return r.interfaceNumber == 3 ? 1 : 0; });
  const BusDeviceId device = Plug(NewDevice());
  ASSERT_EQ(Open(), KIT_SUCCESS);
  // Returns once the last answer has been acted on.
  ASSERT_TRUE(WaitForAttachedReports(driver_, 5000));
  std::vector<Report> arrivals = log_.Reports();
  ASSERT_EQ(arrivals.size(), 4u);

  // A declined interface is gone at once and is not held on the bus.
  WDU_DEVICE* description = nullptr;
  EXPECT_EQ(WDU_GetDeviceInfo(arrivals[0].handle, &description), KIT_DEVICE_GONE);
  EXPECT_FALSE(bus_.IsClaimed(device, 0));
  EXPECT_TRUE(bus_.IsClaimed(device, 3));

  bus_.Unplug(device);
  // Four arrivals and one removal make five reports.
  std::vector<Report> all = log_.WaitFor(5);
  std::vector<Report> removals = OfKind(all, Kind::Detach);
  ASSERT_EQ(removals.size(), 1u) << "only the taken interface is reported as removed";
  EXPECT_EQ(removals[0].handle, arrivals[3].handle);
}

TEST_F(WduArrival, WithoutAcknowledgeEveryInterfaceIsTaken) {
  // Declines everything, but the connection is opened with options 0, so the answer must have no
  // effect.
  log_.AnswerWith([](const Report&) { return 0; });
  const BusDeviceId device = Plug(NewDevice());
  ASSERT_EQ(Open({{kVendor, 0, 0, 0, 0, 0, 0}}, 0), KIT_SUCCESS);
  ASSERT_TRUE(WaitForAttachedReports(driver_, 5000));
  ASSERT_EQ(log_.Reports().size(), 4u);
  for (std::uint8_t number = 0; number < 4; ++number) EXPECT_TRUE(bus_.IsClaimed(device, number));
  bus_.Unplug(device);
  // Four arrivals plus four removals, one for each interface taken.
  EXPECT_EQ(OfKind(log_.WaitFor(8), Kind::Detach).size(), 4u);
}

TEST_F(WduArrival, TakenInterfaceThatCannotBeClaimedIsReportedRemovedAtOnce) {
  const BusDeviceId device = Plug(NewDevice(MakeDeviceInfo(kVendor, kProduct, {{3, 0xFF}})));
  // Set before Open, so the claim is already bound to fail when the kit first sees the device.
  bus_.FailClaims(device, KIT_BUSY);
  ASSERT_EQ(Open(), KIT_SUCCESS);
  // The callback accepts the interface by default, the claim then fails, and the kit has to take
  // the arrival back with a removal for the same handle.
  std::vector<Report> reports = log_.WaitFor(2);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].kind, Kind::Attach);
  EXPECT_EQ(reports[1].kind, Kind::Detach);
  EXPECT_EQ(reports[1].handle, reports[0].handle);
  WDU_DEVICE* description = nullptr;
  EXPECT_EQ(WDU_GetDeviceInfo(reports[0].handle, &description), KIT_DEVICE_GONE);

  // Nothing more comes when the device leaves.
  bus_.Unplug(device);
  Close();
  // Counted after both the unplug and the close, since either might have reported the same removal
  // again.
  EXPECT_EQ(log_.Reports().size(), 2u);
}

TEST_F(WduArrival, RemovalsComeInTheOrderDevicesLeft) {
  // The product numbers 1 and 2 show which device a report came from.
  const BusDeviceId first = Plug(NewDevice(MakeDeviceInfo(kVendor, 1, {{0}, {1}})));
  const BusDeviceId second = Plug(NewDevice(MakeDeviceInfo(kVendor, 2, {{0}, {1}})));
  ASSERT_EQ(Open(), KIT_SUCCESS);
  // Until the kit has acted on the last answer, a removal could overtake it.
  ASSERT_TRUE(WaitForAttachedReports(driver_, 5000));
  std::vector<Report> arrivals = log_.Reports();
  ASSERT_EQ(arrivals.size(), 4u);
  EXPECT_EQ(arrivals[0].productId, 1);
  EXPECT_EQ(arrivals[2].productId, 2);

  // Unplugged in the reverse of arrival order, so removals that simply followed the arrivals would
  // fail. The expected handles are those of arrivals 2, 3, 0 and 1: devices in the order they
  // left, and interfaces in order within each.
  bus_.Unplug(second);
  bus_.Unplug(first);
  std::vector<Report> removals = OfKind(log_.WaitFor(8), Kind::Detach);
  ASSERT_EQ(removals.size(), 4u);
  EXPECT_EQ(removals[0].handle, arrivals[2].handle);
  EXPECT_EQ(removals[1].handle, arrivals[3].handle);
  EXPECT_EQ(removals[2].handle, arrivals[0].handle);
  EXPECT_EQ(removals[3].handle, arrivals[1].handle);
  for (const Report& r : removals) EXPECT_NE(r.thread, std::this_thread::get_id());
}

TEST_F(WduArrival, ReplugGivesNewHandles) {
  auto device = NewDevice(MakeDeviceInfo(kVendor, kProduct, {{3}}));
  ASSERT_EQ(Open(), KIT_SUCCESS);
  // Unplugged without waiting for its arrival to be reported. The kit must still report the
  // arrival and then the removal, so neither may be dropped because the device has already gone.
  bus_.Unplug(Plug(device));
  // The same device object is plugged again, so a new handle can come only from the new arrival
  // and not from a different peer.
  Plug(device);
  std::vector<Report> reports = log_.WaitFor(3);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[1].kind, Kind::Detach);
  EXPECT_NE(reports[2].handle, reports[0].handle);
}

}  // namespace
}  // namespace corvane::kit::test
