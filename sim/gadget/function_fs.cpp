// SPDX-License-Identifier: Apache-2.0
#include "sim/gadget/function_fs.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "sim/gadget/ffs_descriptors.h"

namespace corvane::gadget {
namespace {

// Mounts a FunctionFS instance, describes the device on its ep0 and keeps one open file per
// endpoint, keyed by address. The constructor mounts before Announce runs, and both a failed
// Announce and the destructor end in Release. Failures leave as exceptions carrying the text of
// errno.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

void WriteAll(int fd, const std::vector<std::uint8_t>& bytes, const std::string& what) {
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) Fail(what);
}

}  // namespace

FunctionFs::FunctionFs(const std::string& name, std::string directory, const kit::DeviceInfo& info)
    : directory_(std::move(directory)) {
  std::filesystem::create_directories(directory_);
  if (mount(name.c_str(), directory_.c_str(), "functionfs", 0, nullptr) != 0) {
    Fail("cannot mount FunctionFS " + name + " at " + directory_);
  }
  // The destructor does not run for an object whose constructor throws, so the mount and the files
  // opened so far are given back here.
  try {
    Announce(info);
  } catch (...) {
    Release();
    throw;
  }
}

void FunctionFs::Announce(const kit::DeviceInfo& info) {
  ep0_ = open((directory_ + "/ep0").c_str(), O_RDWR | O_CLOEXEC);
  if (ep0_ < 0) Fail("cannot open " + directory_ + "/ep0");
  // FunctionFS takes the descriptors first and the strings second, and creates the endpoint files
  // only after both, so the opens below cannot move up.
  WriteAll(ep0_, FunctionFsDescriptors(info), "FunctionFS refused the descriptors");
  WriteAll(ep0_, FunctionFsStrings(), "FunctionFS refused the strings");
  const std::vector<std::uint8_t> order = EndpointOrder(info);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::string path = directory_ + "/ep" + std::to_string(i + 1);
    // Non-blocking: I/O on an endpoint the host has not enabled fails at
    // once instead of waiting in the submitting call.
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) Fail("cannot open " + path);
    // With an order of {0x81, 0x02}, ep1 is stored under 0x81 and ep2 under 0x02.
    endpoints_[order[i]] = fd;
  }
}

FunctionFs::~FunctionFs() {
  Release();
}

void FunctionFs::Release() {
  // The files go before the unmount, because an open file keeps the mount busy.
  for (const auto& [address, fd] : endpoints_) close(fd);
  endpoints_.clear();
  if (ep0_ >= 0) close(ep0_);
  ep0_ = -1;
  umount(directory_.c_str());
  rmdir(directory_.c_str());
}

int FunctionFs::Endpoint(std::uint8_t address) const {
  const auto found = endpoints_.find(address);
  return found == endpoints_.end() ? -1 : found->second;
}

}  // namespace corvane::gadget
