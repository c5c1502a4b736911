// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.h"
#include "platform/notify.h"

namespace corvane::testing {
namespace {

// Posts arrival and removal notifications straight to the dialog's notification window and checks
// what the device list then shows, with no camera on the bus. Arrive posts all its numbers before
// it delivers them, and Remove delivers its single one, so the list is up to date when either
// returns. SetUp runs the base class first, which puts the bus in place before the dialog is
// shown.
class DeviceListTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dialog_.show();
  }
  // As the camera link does it: posted, and handled by the window's loop.
  void Post(std::uint32_t message, std::uint32_t deviceNumber) {
    ASSERT_TRUE(notify::PostMessage(dialog_.notificationWindow(), message, deviceNumber, 0));
  }
  void Arrive(std::vector<std::uint32_t> numbers) {
    for (std::uint32_t number : numbers) Post(notify::WM_DEVICE_ARRIVED, number);
    DeliverPosted();
  }
  void Remove(std::uint32_t number) {
    Post(notify::WM_DEVICE_REMOVED, number);
    DeliverPosted();
  }
  QString Selected() { return DeviceList(dialog_)->currentText(); }

  UpdaterDialog dialog_;
};

// Entries sort as text, so "1000" comes before "20" and "20" before "3". 20 arrived first and was
// selected at index 0; inserting 1000 ahead of it moves the selection to index 1.
TEST_F(DeviceListTest, KeepsTextOrderAndSelectsOnlyTheFirstArrival) {
  Arrive({20, 1000, 3});
  EXPECT_EQ(Entries(dialog_), QStringList({"1000", "20", "3"}));
  EXPECT_EQ(Selected(), "20");
  EXPECT_EQ(DeviceList(dialog_)->currentIndex(), 1);
}

// Numbers are shown as signed 32-bit values: 0xFFFFFFFF is -1 and 0x80000000 is -2147483648.
// Removal has to convert the same way to find the entry.
TEST_F(DeviceListTest, ListsNumbersFromTwoToThe31AsNegative) {
  Arrive({0xFFFFFFFF, 0x80000000, 5});
  EXPECT_EQ(Entries(dialog_), QStringList({"-1", "-2147483648", "5"}));
  EXPECT_EQ(Selected(), "-1");
  Remove(0x80000000);
  EXPECT_EQ(Entries(dialog_), QStringList({"-1", "5"}));
}

TEST_F(DeviceListTest, RemovingTheSelectionLeavesNoneAndLaterArrivalsDoNotSelect) {
  Arrive({7, 8});
  ASSERT_EQ(Selected(), "7");
  Remove(7);
  EXPECT_EQ(Entries(dialog_), QStringList({"8"}));
  EXPECT_EQ(DeviceList(dialog_)->currentIndex(), -1);
  EXPECT_EQ(Selected(), "");

  // 8 is still listed, so these arrivals do not meet an empty list. Only after 8, 9 and 10 are
  // gone does 11 get selected.
  Arrive({9, 10});
  EXPECT_EQ(DeviceList(dialog_)->currentIndex(), -1)
      << "only an arrival into an empty list selects";
  Remove(8);
  Remove(9);
  Remove(10);
  Arrive({11});
  EXPECT_EQ(Selected(), "11");
}

// The whole text must match: 12 is a prefix of 123, and 1 is a prefix of 12, so a search by prefix
// could take the wrong entry.
TEST_F(DeviceListTest, RemovalTakesTheEqualEntryOnly) {
  Arrive({123, 12});
  Remove(12);
  EXPECT_EQ(Entries(dialog_), QStringList({"123"}));
  Arrive({12});
  Remove(123);
  EXPECT_EQ(Entries(dialog_), QStringList({"12"}));
  // A camera that was never listed takes no other camera's entry along.
  Remove(1);
  EXPECT_EQ(Entries(dialog_), QStringList({"12"}));
  Remove(99);
  EXPECT_EQ(Entries(dialog_), QStringList({"12"}));
}

TEST_F(DeviceListTest, ANumberArrivingTwiceIsListedTwiceAndRemovedOnceAtATime) {
  Arrive({5, 5});
  EXPECT_EQ(Entries(dialog_), QStringList({"5", "5"}));
  EXPECT_EQ(DeviceList(dialog_)->currentIndex(), 0);
  Remove(5);
  EXPECT_EQ(Entries(dialog_), QStringList({"5"}));
  EXPECT_EQ(DeviceList(dialog_)->currentIndex(), -1) << "the selected one of the two went";
}

// Removing 200 shifts 30 from index 1 to 0, so the selection must follow the entry and not the
// index.
TEST_F(DeviceListTest, UnselectedRemovalKeepsTheSelection) {
  Arrive({30, 4, 200});
  ASSERT_EQ(Entries(dialog_), QStringList({"200", "30", "4"}));
  ASSERT_EQ(Selected(), "30");
  Remove(200);
  EXPECT_EQ(Selected(), "30");
}

TEST_F(DeviceListTest, NoNotificationReachesAClosedWindow) {
  // The dialog is destroyed when the lambda returns, so only its stale handle is left to post to.
  const notify::WindowHandle window = [] {
    UpdaterDialog gone;
    return gone.notificationWindow();
  }();
  EXPECT_FALSE(notify::PostMessage(window, notify::WM_DEVICE_ARRIVED, 1, 0));
}

}  // namespace
}  // namespace corvane::testing
