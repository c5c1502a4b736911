// SPDX-License-Identifier: Apache-2.0
#pragma once
// The --capture file: the USB traffic of the kit's calls as a pcap file. A
// build without the capture (CORVANE_BUILD_CAPTURE=OFF) has none: its
// implementation file refuses the option.
#include <memory>
#include <string>

#include "kit/kit.h"

namespace corvane::cli {

class CaptureFile : public kit::TraceSink {
 public:
  // Throws Failure: kExitCantCreate when the file cannot be created,
  // kExitUnavailable in a build without the capture.
  static std::unique_ptr<CaptureFile> Create(const std::string& path);
  // False once a write to the file failed; `*error` gets the reason.
  virtual bool Healthy(std::string* error) const = 0;
};

}  // namespace corvane::cli
