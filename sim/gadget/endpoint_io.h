// SPDX-License-Identifier: Apache-2.0
#pragma once
// One asynchronous request at a time on a FunctionFS endpoint file, so that
// a link reset or a stop can take back a request the host never picked up
// (a blocking read or write could only be left by a signal).
#include <linux/aio_abi.h>

#include <cstdint>
#include <optional>

namespace corvane::gadget {

class EndpointIo {
 public:
  EndpointIo();
  ~EndpointIo();
  EndpointIo(const EndpointIo&) = delete;
  EndpointIo& operator=(const EndpointIo&) = delete;

  // Moves up to `size` bytes between `data` and the endpoint file `fd`: a
  // write sends them to the host, a read takes what the host sent. Returns
  // the count moved or -errno; nothing when `wake` became readable first and
  // the request was taken back before it finished.
  std::optional<long> Move(int fd, bool write, std::uint8_t* data, std::uint32_t size, int wake);

 private:
  long Collect();

  aio_context_t context_ = 0;
  int done_ = -1;  // an eventfd the kernel signals on completion
};

}  // namespace corvane::gadget
