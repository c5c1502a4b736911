// SPDX-License-Identifier: Apache-2.0
#include "cli/views/json_output.h"

namespace corvane::cli {
namespace {

// Puts text that may not be UTF-8 into JSON. The check is a trial dump, since nlohmann validates a
// string only when it is serialized, and throws type_error then.
bool IsUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace

void PutPath(nlohmann::json& object, const std::string& key, const std::string& path) {
  object[key] = path;
  if (IsUtf8(path)) return;
  nlohmann::json bytes = nlohmann::json::array();
  // The cast keeps high bytes positive where char is signed: 0xFF is stored as 255, not -1.
  for (const char byte : path) bytes.push_back(static_cast<unsigned char>(byte));
  object[key + "_bytes"] = bytes;
}

std::string JsonText(const nlohmann::json& document, int indent) {
  return document.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace corvane::cli
