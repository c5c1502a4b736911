// SPDX-License-Identifier: Apache-2.0
#pragma once
// Serves a device peer through FunctionFS: endpoint 0's events and control
// requests on one thread, the camera link's bulk transfers on another. The
// peer answers as it would on any carrier; a stall becomes a real halt of
// the endpoint (which stays until the host clears it), and a transfer the
// peer does not answer is never answered, so the host's request ends only
// at its own time-out.
//
// A gadget learns of an OUT transfer only when the host's data has arrived:
// a fault the peer plans for an OUT transfer therefore hits the host on its
// next transfer, while IN faults hit the very transfer they are planned for.
//
// The bulk side serves one transfer at a time, in the order the framing
// gives: while it holds an answer the host has not read, it reads nothing
// the host writes. A host that gave up in the middle of a framed transfer
// therefore meets a gadget that waits for that read until a link reset
// (where the camera itself would stall the unexpected write).
#include <linux/usb/functionfs.h>

#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "kit/simulated/device_peer.h"
#include "sim/gadget/endpoint_io.h"
#include "sim/gadget/function_fs.h"
#include "sim/gadget/link_mirror.h"
#include "sim/gadget/worker_gate.h"

namespace corvane::gadget {

struct LinkEndpoints {
  std::uint8_t out = 0;
  std::uint8_t in = 0;
};

class LinkServer {
 public:
  LinkServer(kit::DevicePeer& peer, FunctionFs& files, LinkEndpoints link);
  ~LinkServer();  // stops both threads
  LinkServer(const LinkServer&) = delete;
  LinkServer& operator=(const LinkServer&) = delete;

 private:
  void ServeEndpointZero();
  void HandleEvent(const usb_functionfs_event& event);
  void HandleSetup(const usb_ctrlrequest& request);
  void ServeBulk();
  void ServeOut(std::uint32_t size);
  void ServeIn(std::uint32_t size);
  // Moves `size` bytes in pieces the controller can hold; the count moved,
  // or nothing when interrupted or the endpoint failed.
  std::optional<std::uint32_t> Transfer(int fd, bool write, std::uint32_t size);
  void Settle(const kit::PeerAnswer& answer, int fd, bool in);

  kit::DevicePeer& peer_;
  FunctionFs& files_;
  const LinkEndpoints link_;
  LinkMirror mirror_;
  WorkerGate gate_;
  EndpointIo io_;
  std::vector<std::uint8_t> buffer_;
  int stop_;  // an eventfd that ends the endpoint-0 thread
  std::thread bulk_;
  std::thread endpointZero_;
};

}  // namespace corvane::gadget
