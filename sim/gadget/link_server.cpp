// SPDX-License-Identifier: Apache-2.0
#include "sim/gadget/link_server.h"

#include <endian.h>
#include <linux/usb/functionfs.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace corvane::gadget {
namespace {

// The largest single request: a UDC without scatter-gather needs the
// buffer in one contiguous kernel allocation.
constexpr std::uint32_t kPieceSize = 64 * 1024;
// With the 1 ms sleep between tries, this bounds the wait for a halt to roughly a second.
constexpr int kHaltTries = 1000;

// FunctionFS halts an endpoint when it is used against its direction, and
// then fails that call with EBADMSG.
// Now and then it answers EAGAIN instead, and the next try halts.
void Halt(int fd, bool in, std::uint8_t address) {
  std::uint8_t byte = 0;
  ssize_t result = 0;
  for (int tries = 0; tries < kHaltTries; ++tries) {
    // The wrong direction is deliberate: an IN endpoint is normally written by the gadget, so
    // reading it asks for the halt, and the reverse holds for OUT.
    result = in ? read(fd, &byte, 1) : write(fd, &byte, 1);
    if (result >= 0 || errno != EAGAIN) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (result < 0 && errno == EBADMSG) {
    std::fprintf(stderr, "corvane-gadget: halted endpoint 0x%02x\n", address);
  } else {
    std::fprintf(stderr, "corvane-gadget: could not halt endpoint 0x%02x: %s\n", address,
                 result < 0 ? std::strerror(errno) : "no error");
  }
}

}  // namespace

// Both threads start inside the initialiser list. They are declared last in the class, so the
// gate, the mirror, the buffer and stop_ exist before either thread uses them.
LinkServer::LinkServer(kit::DevicePeer& peer, FunctionFs& files, LinkEndpoints link)
    : peer_(peer),
      files_(files),
      link_(link),
      stop_(eventfd(0, EFD_CLOEXEC)),
      bulk_([this] { ServeBulk(); }),
      endpointZero_([this] { ServeEndpointZero(); }) {}

LinkServer::~LinkServer() {
  // Stopping the gate ends the bulk worker and also frees an endpoint-0 thread waiting in Pause,
  // which could not see stop_ there.
  gate_.Stop();
  const std::uint64_t one = 1;
  const ssize_t written = write(stop_, &one, sizeof one);
  (void)written;
  endpointZero_.join();
  bulk_.join();
  // Closed only after the join, since the endpoint-0 thread polls this descriptor.
  close(stop_);
}

void LinkServer::ServeEndpointZero() {
  usb_functionfs_event events[4];
  for (;;) {
    pollfd waits[] = {{files_.ep0(), POLLIN, 0}, {stop_, POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Checked before ep0 is read, so a stop wins when both are ready.
    if ((waits[1].revents & POLLIN) != 0) return;
    const ssize_t got = read(files_.ep0(), events, sizeof events);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    // One read can return up to four events; the byte count tells how many are valid.
    for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof events[0]); ++i) {
      HandleEvent(events[i]);
    }
  }
}

void LinkServer::HandleEvent(const usb_functionfs_event& event) {
  switch (event.type) {
    case FUNCTIONFS_ENABLE:
      gate_.SetEnabled(true);
      break;
    case FUNCTIONFS_DISABLE:
    case FUNCTIONFS_UNBIND:
      gate_.SetEnabled(false);
      break;
    case FUNCTIONFS_SETUP:
      HandleSetup(event.u.setup);
      break;
    default:
      break;
  }
}

void LinkServer::HandleSetup(const usb_ctrlrequest& request) {
  // The 16-bit fields of a USB setup packet are little-endian, hence the conversion to host order.
  const kit::SetupPacket setup{request.bRequestType, request.bRequest, le16toh(request.wValue),
                               le16toh(request.wIndex), le16toh(request.wLength)};
  const bool in = (setup.bmRequestType & 0x80) != 0;
  std::vector<std::uint8_t> data(setup.wLength);
  const int ep0 = files_.ep0();
  // The data stage of an OUT request is fetched before the camera is asked, so that it gets the
  // complete payload. A failed read drops the request before the worker is paused, so no Resume is
  // owed.
  if (!in && !data.empty() && read(ep0, data.data(), data.size()) < 0) return;
  gate_.Pause();
  kit::PeerAnswer answer = peer_.Control(setup, data.data());
  // The camera accepts one control request, the link reset.
  gate_.Resume(answer.kind == kit::PeerAnswer::Kind::Ok);
  ssize_t ignored = 0;
  if (answer.kind != kit::PeerAnswer::Kind::Ok) {
    // Endpoint 0 stalls when used against the request's direction.
    ignored = in ? read(ep0, nullptr, 0) : write(ep0, nullptr, 0);
  } else if (in) {
    // Bounded by the wLength bytes that data holds, whatever count the camera reports.
    ignored = write(ep0, data.data(), std::min<std::size_t>(answer.moved, data.size()));
  } else if (data.empty()) {
    ignored = read(ep0, nullptr, 0);  // the status stage
  }
  (void)ignored;
}

// Runs on the bulk thread, the one thread that touches mirror_ and buffer_, so neither needs a
// lock. That is why a link reset seen on endpoint 0 arrives through the gate instead of resetting
// the mirror directly.
void LinkServer::ServeBulk() {
  bool linkReset = false;
  while (gate_.AwaitTurn(&linkReset)) {
    if (linkReset) mirror_.Reset();
    const LinkTransfer next = mirror_.Next();
    if (next.in) {
      ServeIn(next.size);
    } else {
      ServeOut(next.size);
    }
  }
}

void LinkServer::ServeOut(std::uint32_t size) {
  const int fd = files_.Endpoint(link_.out);
  const std::optional<std::uint32_t> got = Transfer(fd, false, size);
  // The mirror has not moved, so the next turn asks for the same transfer again unless a link
  // reset comes first.
  if (!got) return;
  Settle(peer_.BulkOut(link_.out, buffer_.data(), *got), fd, false);
}

void LinkServer::ServeIn(std::uint32_t size) {
  const int fd = files_.Endpoint(link_.in);
  buffer_.resize(size);
  // The camera is asked before the host has taken anything, so its answer has to wait in buffer_
  // until Transfer has delivered it. Settle advances the mirror only after that.
  kit::PeerAnswer answer = peer_.BulkIn(link_.in, buffer_.data(), size);
  answer.moved = std::min(answer.moved, size);
  if (answer.kind == kit::PeerAnswer::Kind::Ok && !Transfer(fd, true, answer.moved)) {
    // Taken back by a reset or a disconnect, which the camera's link
    // follows anyway.
    return;
  }
  Settle(answer, fd, true);
}

std::optional<std::uint32_t> LinkServer::Transfer(int fd, bool write, std::uint32_t size) {
  // Grows the buffer but never shrinks it, so the bytes ServeIn has placed there survive.
  buffer_.resize(std::max<std::size_t>(buffer_.size(), size));
  std::uint32_t done = 0;
  // The body runs once even for size 0, so an empty transfer still reaches the endpoint.
  do {
    // 100000 bytes go as 65536 and then 34464.
    const std::uint32_t piece = std::min(kPieceSize, size - done);
    const std::optional<long> moved =
        io_.Move(fd, write, buffer_.data() + done, piece, gate_.wakeFd());
    // No value means the wake descriptor interrupted the request; a negative one means the
    // endpoint failed, and the gate then holds the worker until the next enable.
    if (!moved) return std::nullopt;
    if (*moved < 0) {
      gate_.EndpointFailed();
      return std::nullopt;
    }
    done += static_cast<std::uint32_t>(*moved);
    if (static_cast<std::uint32_t>(*moved) < piece) break;  // a short packet ended it
  } while (done < size);
  return done;
}

// Brings the mirror in line with the camera. Only Ok advances it, and returns early; the other
// answers fall through to the reset at the end, because the framed transfer is over.
void LinkServer::Settle(const kit::PeerAnswer& answer, int fd, bool in) {
  switch (answer.kind) {
    case kit::PeerAnswer::Kind::Ok:
      mirror_.Moved(buffer_.data(), answer.moved);
      return;
    case kit::PeerAnswer::Kind::Stall:
      Halt(fd, in, in ? link_.in : link_.out);
      break;
    case kit::PeerAnswer::Kind::Timeout:
    case kit::PeerAnswer::Kind::Error:
      // Never answered: the host's request ends at its time-out.
      std::fprintf(stderr, "corvane-gadget: no answer on endpoint 0x%02x\n",
                   in ? link_.in : link_.out);
      break;
  }
  mirror_.Reset();
}

}  // namespace corvane::gadget
