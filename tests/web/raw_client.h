// SPDX-License-Identifier: Apache-2.0
#pragma once
// A TCP client on loopback that sends exactly the bytes a test gives, for
// requests no browser would make. POSIX.
#include <cstdint>
#include <string>

namespace corvane::web::test {

class RawClient {
 public:
  // `smallBuffer`: a small receive buffer, so that a reader that never
  // reads falls behind soon.
  explicit RawClient(std::uint16_t port, bool smallBuffer = false);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  // False once the server closed its side.
  bool Send(const std::string& bytes);
  // Whether the server has sent something (or closed), without waiting.
  bool Answered() const;
  // Everything up to the server's close (a minute at most, so that a hang fails).
  std::string ReadToClose();
  // Reads until the text has come after the last text found; false when
  // the server closed first.
  bool ReadUntil(const std::string& text);
  const std::string& Received() const { return received_; }

 private:
  bool ReadSome();
  int fd_ = -1;
  std::string received_;
  std::size_t searchFrom_ = 0;
};

}  // namespace corvane::web::test
