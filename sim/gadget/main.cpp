// SPDX-License-Identifier: Apache-2.0
// corvane-gadget: a virtual camera on a real USB stack. It makes a configfs
// gadget with the camera's descriptors, serves the camera through FunctionFS
// and binds to a USB device controller (dummy_hcd in the VM tests), so the
// host side sees a camera behind its own USB drivers and usbfs. It runs
// until SIGINT or SIGTERM, or until the camera pulls itself out (then it
// unbinds and exits 0). Needs root, configfs and FunctionFS.
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "sim/camera_descriptors.h"
#include "sim/gadget/configfs_gadget.h"
#include "sim/gadget/flash_content_file.h"
#include "sim/gadget/function_fs.h"
#include "sim/gadget/gadget_options.h"
#include "sim/gadget/link_server.h"
#include "sim/settings/virtual_cameras.h"

namespace corvane::gadget {
namespace {

// A signal fd for SIGINT and SIGTERM, blocked before any thread starts so
// that every thread inherits the mask.
int StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signalfd(-1, &signals, SFD_CLOEXEC);
}

// Returns true when the camera pulled itself out, false on a signal.
bool AwaitEnd(int signals, int unplugged) {
  pollfd waits[] = {{signals, POLLIN, 0}, {unplugged, POLLIN, 0}};
  while (poll(waits, 2, -1) < 0) {
  }
  return (waits[1].revents & POLLIN) != 0;
}

int Serve(const GadgetOptions& options) {
  const int signals = StopSignals();
  const int unplugged = eventfd(0, EFD_CLOEXEC);
  std::shared_ptr<sim::VirtualCamera> camera =
      sim::MakeVirtualCamera(options.camera, ReadFlashContentFile);
  for (const sim::TransferFault& fault : options.faults) camera->FailTransfer(fault);
  camera->SetUnplugHandler([unplugged] {
    const std::uint64_t one = 1;
    const ssize_t written = write(unplugged, &one, sizeof one);
    (void)written;
  });

  const kit::DeviceInfo info = camera->Descriptors();
  ConfigfsGadget gadget(options.name, info);
  FunctionFs files(gadget.functionName(), "/run/corvane-gadget/" + options.name, info);
  LinkServer server(*camera, files, LinkEndpoints{sim::kLinkOutEndpoint, sim::kLinkInEndpoint});
  if (!options.unbound) gadget.Bind(options.udc.value_or(FirstUdc()));
  if (options.readyFile) std::ofstream(*options.readyFile) << "ready\n";

  if (AwaitEnd(signals, unplugged)) std::cout << "corvane-gadget: the camera pulled out\n";
  gadget.Unbind();
  return 0;
}

}  // namespace
}  // namespace corvane::gadget

int main(int argc, char** argv) {
  try {
    return corvane::gadget::Serve(corvane::gadget::ParseGadgetOptions(argc, argv));
  } catch (const CLI::ParseError& error) {
    return error.get_exit_code() == 0 ? 0 : (std::cerr << error.what() << "\n", 64);
  } catch (const std::exception& error) {
    std::cerr << "corvane-gadget: " << error.what() << "\n";
    return 1;
  }
}
