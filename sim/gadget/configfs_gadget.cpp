// SPDX-License-Identifier: Apache-2.0
#include "sim/gadget/configfs_gadget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace corvane::gadget {
namespace {

// Builds a USB gadget by making directories and writing attribute files in configfs. The
// constructor creates the gadget, its configuration and its function, then links the function into
// the configuration. Bind and Unbind write the UDC attribute, and the destructor unbinds before
// Remove takes the tree apart. FunctionFS must have received its descriptors before Bind can
// succeed.
constexpr const char* kGadgetRoot = "/sys/kernel/config/usb_gadget/";

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

void MakeDir(const std::string& path) {
  // An existing directory is accepted, so a tree left under the same name is reused.
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) Fail("cannot create", path);
}

void WriteAttribute(const std::string& path, const std::string& value) {
  std::ofstream file(path);
  file << value;
  // The value may sit in the stream's buffer until now, so a refusal by the kernel shows only
  // after closing.
  file.close();
  if (!file) Fail("cannot write", path);
}

std::string Hex(unsigned value) {
  // Holds "0x", four digits and the terminator, 7 bytes in all, for the 16-bit fields passed in.
  char text[8];
  std::snprintf(text, sizeof text, "0x%04x", value);
  return text;
}

}  // namespace

ConfigfsGadget::ConfigfsGadget(std::string name, const kit::DeviceInfo& info)
    : name_(std::move(name)), root_(kGadgetRoot + name_) {
  const WDU_DEVICE_DESCRIPTOR& device = info.device;
  MakeDir(root_);
  WriteAttribute(root_ + "/idVendor", Hex(device.idVendor));
  WriteAttribute(root_ + "/idProduct", Hex(device.idProduct));
  WriteAttribute(root_ + "/bcdDevice", Hex(device.bcdDevice));
  WriteAttribute(root_ + "/bcdUSB", Hex(device.bcdUSB));
  WriteAttribute(root_ + "/bDeviceClass", std::to_string(device.bDeviceClass));
  WriteAttribute(root_ + "/bDeviceSubClass", std::to_string(device.bDeviceSubClass));
  WriteAttribute(root_ + "/bDeviceProtocol", std::to_string(device.bDeviceProtocol));
  const std::string config =
      root_ + "/configs/c." + std::to_string(info.configuration.bConfigurationValue);
  MakeDir(config);
  WriteAttribute(config + "/bmAttributes", std::to_string(info.configuration.bmAttributes));
  // MaxPower in the descriptor counts 2 mA units.
  WriteAttribute(config + "/MaxPower", std::to_string(2 * info.configuration.MaxPower));
  const std::string function = root_ + "/functions/ffs." + name_;
  MakeDir(function);
  // The link is what makes the function part of the configuration; one that already exists is
  // kept.
  if (symlink(function.c_str(), (config + "/ffs." + name_).c_str()) != 0 && errno != EEXIST) {
    Fail("cannot link", function);
  }
}

ConfigfsGadget::~ConfigfsGadget() {
  Unbind();
  Remove();
}

void ConfigfsGadget::Bind(const std::string& udc) {
  WriteAttribute(root_ + "/UDC", udc);
}

void ConfigfsGadget::Unbind() {
  // Written directly, not through WriteAttribute, whose exception must not leave the destructor.
  std::ofstream file(root_ + "/UDC");
  file << "\n";  // fails harmlessly when not bound
}

void ConfigfsGadget::Remove() {
  // configfs removes its directories one by one, innermost first.
  for (const auto& config : std::filesystem::directory_iterator(root_ + "/configs")) {
    // The link goes first, because configfs refuses to remove a configuration or function that is
    // still linked. Results are ignored, so a missing piece does not stop the rest.
    unlink((config.path().string() + "/ffs." + name_).c_str());
    rmdir(config.path().c_str());
  }
  rmdir((root_ + "/functions/ffs." + name_).c_str());
  rmdir(root_.c_str());
}

std::string FirstUdc() {
  // Returns at the first entry. Directory order is unspecified, so with several controllers the
  // choice is not fixed.
  for (const auto& udc : std::filesystem::directory_iterator("/sys/class/udc")) {
    return udc.path().filename().string();
  }
  throw std::runtime_error("no USB device controller in /sys/class/udc");
}

}  // namespace corvane::gadget
