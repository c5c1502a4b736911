// SPDX-License-Identifier: Apache-2.0
#pragma once
// The cameras attached, kept in step with the kit's arrival and removal
// notifications as they are taken from the queue.
#include <cstdint>
#include <vector>

#include "platform/notify.h"

namespace corvane::fleet {

class AttachedCameras {
 public:
  // An arrival adds its camera, a removal takes it away; other messages are
  // not the kit's.
  void Apply(const notify::Message& message);
  // deviceNumbers in arrival order.
  const std::vector<std::uint32_t>& List() const { return cameras_; }

 private:
  std::vector<std::uint32_t> cameras_;
};

}  // namespace corvane::fleet
