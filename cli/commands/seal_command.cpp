// SPDX-License-Identifier: Apache-2.0
#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/commands/commands.h"
#include "cli/commands/image_file.h"
#include "cli/records/file_writes.h"
#include "cli/views/json_output.h"
#include "cli/words/failure.h"
#include "image/check_image_integrity.h"
#include "image/identify_image.h"
#include "image/image_builder.h"
#include "platform/files/same_file.h"

namespace corvane::cli {

namespace {

// A second seal appends a second checksum: the image grows, and `check`
// still passes, so the mistake would go unseen.
void RefuseSealedImage(const std::vector<std::uint8_t>& image, std::int32_t family,
                       const std::string& in) {
  std::int32_t valid = 0;
  if (Failed(CheckImageIntegrity(image.data(), static_cast<std::uint32_t>(image.size()), family,
                                 &valid))) {
    throw Failure(kExitOsError, "not enough memory to check " + in);
  }
  if (valid == 1) {
    throw Failure(kExitDataError, in + " is already sealed for family " + std::to_string(family) +
                                      " (its checksum holds); --force seals it again");
  }
}

}  // namespace

int RunSeal(std::int32_t family, const std::string& in, const std::string& out,
            SealChoices choices) {
  std::vector<std::uint8_t> image = LoadImageFile(in);
  if (SameFile(in, out)) {
    throw Failure(
        kExitUsage,
        out + " is the input file; seal writes a new file and never overwrites its input");
  }

  std::int32_t marked = 0;
  if (Failed(IdentifyImage(image.data(), static_cast<std::uint32_t>(image.size()), &marked))) {
    throw Failure(kExitDataError, in + " carries no notice marker of any camera family");
  }
  if (marked != family) {
    throw Failure(kExitDataError, in + " carries the notice marker of family " +
                                      std::to_string(marked) + ", not of family " +
                                      std::to_string(family));
  }
  if (!choices.force) RefuseSealedImage(image, family, in);
  if (Failed(AppendChecksum(image, family))) {
    throw Failure(kExitDataError, in + " is too large to seal (the checksum would pass 4 GiB)");
  }
  WriteWholeFile(out, image);
  if (choices.json) {
    nlohmann::json sealed = nlohmann::json::object();
    PutPath(sealed, "file", in);
    PutPath(sealed, "out", out);
    sealed["family"] = family;
    sealed["size"] = image.size();
    std::printf("%s\n", JsonText(sealed).c_str());
  } else {
    std::printf("%s: sealed for family %d into %s (%zu bytes)\n", in.c_str(), family, out.c_str(),
                image.size());
  }
  return kExitOk;
}

}  // namespace corvane::cli
