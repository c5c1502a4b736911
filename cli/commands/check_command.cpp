// SPDX-License-Identifier: Apache-2.0
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "cli/commands/commands.h"
#include "cli/commands/image_file.h"
#include "cli/options/program_name.h"
#include "cli/views/json_output.h"
#include "cli/words/failure.h"
#include "image/check_image_integrity.h"
#include "image/identify_image.h"

namespace corvane::cli {

// Finds the image's camera family, then checks the checksum for that family and reports both. The
// JSON verdict is printed whatever the result, the text line only for an intact image. In either
// mode a failed check is worded through PrintError and ends with kExitDataError.
int RunCheck(const std::string& path, bool json) {
  const std::vector<std::uint8_t> image = path == "-" ? LoadStandardInput() : LoadImageFile(path);
  const auto length = static_cast<std::uint32_t>(image.size());

  std::optional<std::int32_t> family;
  std::int32_t found = 0;
  std::int32_t valid = 0;
  if (Succeeded(IdentifyImage(image.data(), length, &found))) {
    family = found;
    if (Failed(CheckImageIntegrity(image.data(), length, found, &valid))) {
      throw Failure(kExitOsError, "not enough memory to check " + path);
    }
  }
  // `valid` is still 0 when no family was found, so an intact image always has a family; the text
  // branch dereferences `family` relying on that.
  const bool intact = valid == 1;

  if (json) {
    nlohmann::json verdict = nlohmann::json::object();
    PutPath(verdict, "file", path);
    verdict["size"] = image.size();
    verdict["family"] = family ? nlohmann::json(*family) : nlohmann::json(nullptr);
    verdict["intact"] = intact;
    std::printf("%s\n", JsonText(verdict).c_str());
  } else if (intact) {
    std::printf("%s: family %d image, checksum holds\n", path.c_str(), *family);
  }
  // Pushes the buffered verdict out first, so that it precedes the error text when both streams
  // share a terminal.
  std::fflush(stdout);

  if (!family) {
    PrintError(path + ": no notice marker, so no camera family takes it");
  } else if (!intact) {
    PrintError(path + ": family " + std::to_string(*family) + " image with a wrong checksum");
  }
  return intact ? kExitOk : kExitDataError;
}

}  // namespace corvane::cli
