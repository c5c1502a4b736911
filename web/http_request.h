// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one kind of request the station's page answers: GET (or HEAD) of a
// plain path. Anything else is told apart here with the status that says
// why, so that a hostile request gets a clear 4xx and nothing more.
#include <string>
#include <string_view>

namespace corvane::web {

struct RequestHead {
  int status = 200;    // 200: the path is to be served; else the refusal
  std::string reason;  // why it was refused, for the body
  bool head = false;   // HEAD: the headers alone
  std::string path;    // decoded, without the query
};

// `head` is the request line and headers up to (not including) the blank line.
RequestHead ParseRequestHead(std::string_view head);

// The path of a target decoded, or a reason it cannot be: a bad escape, bytes
// that are not UTF-8, a NUL, a dot segment.
struct DecodedPath {
  std::string path;
  std::string problem;  // empty when the path is fine
};
DecodedPath DecodeTargetPath(std::string_view target);

bool IsUtf8(std::string_view bytes);

}  // namespace corvane::web
