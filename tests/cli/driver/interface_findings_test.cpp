// SPDX-License-Identifier: Apache-2.0
// What `driver status` makes of the devices that the system lists: which
// are the camera's interfaces, what their drivers mean, and the advice given
// there and by the commands that find no camera.
#include <gtest/gtest.h>

#include <cstdio>

#include "cli/driver/interface_findings.h"
#include "cli/driver/interface_words.h"
#include "cli/driver/unbound_camera_advice.h"
#include "wire/usb_ids.h"

namespace corvane::cli {
namespace {

std::string Id(std::uint16_t vendor, std::uint16_t product, int interface, const char* form) {
  char id[64];
  std::snprintf(id, sizeof id, form, vendor, product, interface);
  return id;
}

// The ids Windows gives an interface of a composite device: the revision's first.
DeviceRecord Interface(std::uint16_t product, int interface, std::string service,
                       const char* form = "USB\\VID_%04X&PID_%04X&MI_%02X") {
  const std::uint16_t vendor = wire::kCameraVendorId;
  return {Id(vendor, product, interface, "USB\\VID_%04X&PID_%04X&MI_%02X\\6&1&0003"),
          {Id(vendor, product, interface, "USB\\VID_%04X&PID_%04X&REV_0100&MI_%02X"),
           Id(vendor, product, interface, form)},
          std::move(service)};
}

TEST(InterfaceFindingsTest, EachRecordGetsItsState) {
  const std::uint16_t first = wire::kCameraProductIds.front();
  const std::uint16_t last = wire::kCameraProductIds.back();
  const int camera = wire::kCameraInterfaceNumber;
  struct Case {
    DeviceRecord record;
    std::optional<InterfaceState> state;  // nothing: not reported
  } cases[] = {
      {Interface(first, camera, ""), InterfaceState::kNoDriver},
      {Interface(last, camera, "WinUSB"), InterfaceState::kReady},
      {Interface(last, camera, "winusb"), InterfaceState::kReady},
      {Interface(first, camera, "usbvideo"), InterfaceState::kOtherDriver},
      {Interface(first, camera + 1, ""), InterfaceState::kNotCamera},
      {Interface(first, 0, "WinUSB"), InterfaceState::kNotCamera},
      {Interface(first, camera, "", "usb\\vid_%04x&pid_%04x&mi_%02x"), InterfaceState::kNoDriver},
      // The composite parent, another product, another maker's device.
      {{"USB\\ROOT", {Id(wire::kCameraVendorId, first, 0, "USB\\VID_%04X&PID_%04X")}, "usbccgp"},
       std::nullopt},
      {{"X", {Id(wire::kCameraVendorId, 0xFFFE, camera, "USB\\VID_%04X&PID_%04X&MI_%02X")}, ""},
       std::nullopt},
      {{"Y", {Id(wire::kCameraVendorId ^ 1, first, camera, "USB\\VID_%04X&PID_%04X&MI_%02X")}, ""},
       std::nullopt},
  };
  for (const Case& each : cases) {
    const std::vector<CameraInterface> found = FindCameraInterfaces({each.record});
    SCOPED_TRACE(each.record.hardwareIds.back() + " " + each.record.service);
    ASSERT_EQ(found.size(), each.state ? 1u : 0u);
    if (!each.state) continue;
    EXPECT_EQ(found[0].state, *each.state);
    EXPECT_EQ(found[0].hardwareId, each.record.hardwareIds.back());
    EXPECT_EQ(found[0].instanceId, each.record.instanceId);
  }
}

TEST(InterfaceFindingsTest, NamesTheInterfaceAndWhatToDo) {
  const std::uint16_t product = wire::kCameraProductIds.front();
  const int camera = wire::kCameraInterfaceNumber;
  const std::vector<CameraInterface> found =
      FindCameraInterfaces({Interface(product, camera, ""), Interface(product, camera, "WinUSB"),
                            Interface(product, 0, "usbvideo")});
  ASSERT_EQ(found.size(), 3u);
  const std::string id =
      Id(wire::kCameraVendorId, product, camera, "USB\\VID_%04X&PID_%04X&MI_%02X");
  EXPECT_EQ(InterfaceAdvice(found[0]),
            "camera on " + id + " has no driver: run corvane-cli driver install as administrator");
  EXPECT_EQ(InterfaceAdvice(found[1]), "");
  EXPECT_EQ(InterfaceAdvice(found[2]), "");
  const nlohmann::json document = InterfacesJson(true, found);
  EXPECT_EQ(document["interfaces"][0]["service"], nullptr);
  EXPECT_EQ(document["interfaces"][1]["openable"], true);
  EXPECT_EQ(document["interfaces"][2]["interface"], 0);
  EXPECT_EQ(document["interfaces"][2]["state"], "notCameraInterface");
}

TEST(UnboundCameraAdviceTest, AdvisesOnlyWhenNoCameraWasListed) {
  const std::uint16_t product = wire::kCameraProductIds.front();
  const int camera = wire::kCameraInterfaceNumber;
  const std::string id =
      Id(wire::kCameraVendorId, product, camera, "USB\\VID_%04X&PID_%04X&MI_%02X");
  const std::string install = "run corvane-cli driver install as administrator";
  const std::vector<DeviceRecord> unbound = {Interface(product, 0, "usbvideo"),
                                             Interface(product, camera, "")};
  struct Case {
    const char* what;
    bool cameraListed;
    std::vector<DeviceRecord> records;
    std::string advice;
  } cases[] = {
      {"no driver on the camera interface", false, unbound,
       "camera on " + id + " has no driver: " + install},
      {"another driver",
       false,
       {Interface(product, camera, "usbvideo")},
       "camera on " + id + " has the driver usbvideo, not WinUSB: " + install},
      {"two cameras without",
       false,
       {unbound[1], unbound[1]},
       "camera on " + id + " has no driver: " + install + "; camera on " + id +
           " has no driver: " + install},
      {"nothing attached", false, {}, ""},
      {"the camera opened", true, {Interface(product, camera, "WinUSB")}, ""},
      {"a camera listed, another without a driver", true, unbound, ""},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    EXPECT_EQ(UnboundCameraAdvice(each.cameraListed, each.records), each.advice);
  }
}

}  // namespace
}  // namespace corvane::cli
