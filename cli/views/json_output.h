// SPDX-License-Identifier: Apache-2.0
#pragma once
// JSON for scripts. A file name on Linux is bytes, not necessarily UTF-8,
// and JSON strings are UTF-8: a name that is not valid UTF-8 is written with
// U+FFFD for each invalid byte, and its exact bytes are added as an array of
// numbers under KEY_bytes, so that nothing fails and nothing is lost.
#include <nlohmann/json.hpp>
#include <string>

namespace corvane::cli {

// Sets object[key] to `path`, and object[key + "_bytes"] when it is not UTF-8.
void PutPath(nlohmann::json& object, const std::string& key, const std::string& path);

// The document as text; never throws on invalid UTF-8 (U+FFFD instead).
// indent < 0 gives one line, as JSON Lines need.
std::string JsonText(const nlohmann::json& document, int indent = 2);

}  // namespace corvane::cli
