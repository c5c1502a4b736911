// SPDX-License-Identifier: Apache-2.0
#pragma once
// A USB gadget made in configfs: the device descriptor's fields, one
// configuration, and one FunctionFS function that will carry all of the
// device's interfaces. Binding it to a UDC plugs the device in; unbinding
// pulls it out. The destructor unbinds and removes everything it made.
// Throws std::runtime_error naming the path that failed.
#include <string>

#include "kit/bus.h"

namespace corvane::gadget {

class ConfigfsGadget {
 public:
  ConfigfsGadget(std::string name, const kit::DeviceInfo& info);
  ~ConfigfsGadget();
  ConfigfsGadget(const ConfigfsGadget&) = delete;
  ConfigfsGadget& operator=(const ConfigfsGadget&) = delete;

  // The instance name that mounting FunctionFS needs.
  const std::string& functionName() const { return name_; }
  void Bind(const std::string& udc);
  void Unbind();

 private:
  void Remove();

  const std::string name_;
  const std::string root_;
};

// The first UDC the kernel offers; throws when there is none.
std::string FirstUdc();

}  // namespace corvane::gadget
