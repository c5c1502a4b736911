// SPDX-License-Identifier: Apache-2.0
#include "sim/gadget/endpoint_io.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace corvane::gadget {
namespace {

// Runs one kernel AIO request at a time through raw system calls, as the C library has no wrappers
// for them. Move submits a request tied to the eventfd done_, polls it together with the caller's
// wake descriptor, and cancels if only wake fired. Collect takes the completion and resets done_
// for the next Move.
int IoSetup(unsigned events, aio_context_t* context) {
  return static_cast<int>(syscall(SYS_io_setup, events, context));
}

}  // namespace

EndpointIo::EndpointIo() : done_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (done_ < 0 || IoSetup(1, &context_) != 0) {
    throw std::runtime_error(std::string("cannot set up asynchronous I/O: ") +
                             std::strerror(errno));
  }
}

EndpointIo::~EndpointIo() {
  syscall(SYS_io_destroy, context_);
  close(done_);
}

std::optional<long> EndpointIo::Move(int fd, bool write, std::uint8_t* data, std::uint32_t size,
                                     int wake) {
  iocb request{};
  request.aio_fildes = static_cast<std::uint32_t>(fd);
  request.aio_lio_opcode = write ? IOCB_CMD_PWRITE : IOCB_CMD_PREAD;
  request.aio_buf = reinterpret_cast<std::uint64_t>(data);
  request.aio_nbytes = size;
  request.aio_flags = IOCB_FLAG_RESFD;
  request.aio_resfd = static_cast<std::uint32_t>(done_);
  iocb* requests[] = {&request};
  if (syscall(SYS_io_submit, context_, 1, requests) != 1) return -errno;

  pollfd waits[] = {{done_, POLLIN, 0}, {wake, POLLIN, 0}};
  while (poll(waits, 2, -1) < 0 && errno == EINTR) {
  }
  // Completion is tested before wake, so when both are ready the bytes that moved are still
  // reported. wake is not read and stays readable.
  if ((waits[0].revents & POLLIN) != 0) return Collect();
  io_event event{};
  // The result is not needed: whether the cancel takes hold or comes too late, Collect waits for
  // the completion.
  syscall(SYS_io_cancel, context_, &request, &event);
  // The completion of a cancelled request still arrives as an event.
  const long result = Collect();
  // These two codes mean taken back; a request that finished before the cancel returns its real
  // count.
  if (result == -ECONNRESET || result == -EINTR) return std::nullopt;
  return result;
}

long EndpointIo::Collect() {
  io_event event{};
  while (syscall(SYS_io_getevents, context_, 1, 1, &event, nullptr) != 1) {
    if (errno != EINTR) return -errno;
  }
  // The counter only wakes poll; left set, it would wake the next one early.
  std::uint64_t count = 0;
  const ssize_t drained = read(done_, &count, sizeof count);
  (void)drained;
  return static_cast<long>(event.res);
}

}  // namespace corvane::gadget
