// SPDX-License-Identifier: Apache-2.0
#include "cli/records/capture_file.h"
#include "cli/words/failure.h"

namespace corvane::cli {

std::unique_ptr<CaptureFile> CaptureFile::Create(const std::string&) {
  throw Failure(kExitUnavailable,
                "this corvane-cli is built without the capture (CORVANE_BUILD_CAPTURE=OFF): "
                "--capture cannot be used");
}

}  // namespace corvane::cli
