// SPDX-License-Identifier: Apache-2.0
#include "cli/commands/image_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>

#include "cli/words/failure.h"
#include "image/image_file.h"
#include "platform/files/file.h"

namespace corvane::cli {

namespace {

[[noreturn]] void Refuse(const std::string& path, const ImageFileRead& read) {
  switch (read.failure) {
    case ImageFileFailure::CannotOpen:
      throw Failure(kExitNoInput, "cannot open " + path + ": " + read.error.text);
    case ImageFileFailure::SystemError:
      throw Failure(kExitNoInput, "cannot read " + path + ": " + read.error.text);
    case ImageFileFailure::Size:
      if (read.fileLength == 0) throw Failure(kExitDataError, path + " is empty");
      throw Failure(kExitDataError, path + " is too large for an image (4 GiB or more)");
    case ImageFileFailure::NoMemory:
      throw Failure(kExitOsError, "not enough memory to load " + path);
    case ImageFileFailure::ShortRead:
      throw Failure(kExitNoInput, "cannot read " + path + ": it ended early");
    case ImageFileFailure::None:
      break;
  }
  throw Failure(kExitSoftware, "loading " + path + " failed in an unknown way");
}

const char* KindText(const std::filesystem::file_status& status) {
  namespace fs = std::filesystem;
  if (fs::is_fifo(status)) return "a named pipe";
  if (fs::is_character_file(status)) return "a character device";
  if (fs::is_block_file(status)) return "a block device";
  if (fs::is_socket(status)) return "a socket";
  return "something else";
}

}  // namespace

void RequireRegularFile(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
    return;
  }
  if (std::filesystem::is_directory(status)) {
    throw Failure(kExitNoInput, path + " is a directory, not an image file");
  }
  throw Failure(kExitNoInput, path + " is not a regular file (it is " + KindText(status) +
                                  "); give the image as a file, or to check as - on stdin");
}

void RequireReadableFile(const std::string& path) {
  RequireRegularFile(path);
  ReadOnlyFile file;
  if (const FileError error = file.Open(path)) {
    throw Failure(kExitNoInput, "cannot open " + path + ": " + error.text,
                  "check the path, and that you may read the file");
  }
  std::uint8_t first = 0;
  std::uint64_t got = 0;
  if (const FileError error = file.Read(&first, 1, &got)) {
    throw Failure(kExitNoInput, "cannot read " + path + ": " + error.text,
                  "check the file and the disk it is on");
  }
}

std::vector<std::uint8_t> LoadStandardInput() {
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin)) {
    if (bytes.size() + got > std::numeric_limits<std::uint32_t>::max()) {
      throw Failure(kExitDataError, "standard input is too large for an image (4 GiB or more)");
    }
    try {
      bytes.insert(bytes.end(), buffer, buffer + got);
    } catch (const std::bad_alloc&) {
      throw Failure(kExitOsError, "not enough memory to load standard input");
    }
  }
  if (std::ferror(stdin)) {
    throw Failure(kExitNoInput, std::string("cannot read standard input: ") + std::strerror(errno));
  }
  if (bytes.empty()) throw Failure(kExitDataError, "standard input is empty");
  return bytes;
}

std::vector<std::uint8_t> LoadImageFile(const std::string& path) {
  RequireRegularFile(path);
  std::vector<std::uint8_t> bytes;
  ReadOnlyFile file;
  const ImageFileRead read = ReadImageFile(file, path, [&bytes](std::uint32_t length) {
    try {
      bytes.resize(length);
    } catch (const std::bad_alloc&) {
      return static_cast<std::uint8_t*>(nullptr);
    }
    return bytes.data();
  });
  if (read.failure != ImageFileFailure::None) Refuse(path, read);
  return bytes;
}

}  // namespace corvane::cli
