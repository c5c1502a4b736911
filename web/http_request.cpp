// SPDX-License-Identifier: Apache-2.0
#include "web/http_request.h"

#include <cstdint>

namespace corvane::web {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the UTF-8 sequence that `lead` starts, 0 when none does.
int SequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

bool HasDotSegment(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "." || segment == "..") return true;
    start = end + 1;
  }
  return false;
}

RequestHead Refused(int status, std::string reason) {
  return RequestHead{status, std::move(reason), false, {}};
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    const int length = SequenceLength(lead);
    if (length == 0 || i + length > bytes.size()) return false;
    std::uint32_t code = length == 1 ? lead : lead & (0x7f >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(bytes[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += length;
  }
  return true;
}

DecodedPath DecodeTargetPath(std::string_view target) {
  std::string path;
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] != '%') {
      path += target[i];
      continue;
    }
    const int high = i + 2 < target.size() ? HexValue(target[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(target[i + 2]) : -1;
    if (low < 0) return {{}, "a malformed %-escape"};
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (path.find('\0') != std::string::npos) return {{}, "a NUL byte"};
  if (!IsUtf8(path)) return {{}, "bytes that are not UTF-8"};
  if (HasDotSegment(path)) return {{}, "a . or .. segment"};
  return {path, {}};
}

RequestHead ParseRequestHead(std::string_view head) {
  const std::string_view line = head.substr(0, head.find("\r\n"));
  const std::size_t methodEnd = line.find(' ');
  const std::size_t targetEnd = line.rfind(' ');
  if (methodEnd == std::string_view::npos || targetEnd == methodEnd ||
      line.substr(targetEnd + 1).rfind("HTTP/1.", 0) != 0) {
    return Refused(400, "not an HTTP/1 request line");
  }
  const std::string_view method = line.substr(0, methodEnd);
  if (method != "GET" && method != "HEAD") {
    return Refused(405, "the station's page is read-only: only GET is answered");
  }
  std::string_view target = line.substr(methodEnd + 1, targetEnd - methodEnd - 1);
  if (target.empty() || target[0] != '/') return Refused(400, "the target is not a path");
  for (const char c : target) {
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
      return Refused(400, "the target has bytes that a URL never holds");
    }
  }
  target = target.substr(0, target.find('?'));
  DecodedPath decoded = DecodeTargetPath(target);
  if (!decoded.problem.empty()) return Refused(400, "the path has " + decoded.problem);
  return RequestHead{200, {}, method == "HEAD", std::move(decoded.path)};
}

}  // namespace corvane::web
