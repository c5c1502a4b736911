// SPDX-License-Identifier: Apache-2.0
#pragma once
// The bytes of one block the host writes to the camera, taken piece by piece
// into room set aside for the whole announced length, so that no piece moves
// once it has arrived. A block may be as large as the flash, so a large one
// goes where the kernel can back it with huge pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <utility>

namespace corvane::sim {

class CameraBlock {
 public:
  CameraBlock() = default;
  // Room for `capacity` bytes; throws std::bad_alloc when there is none.
  explicit CameraBlock(std::size_t capacity);
  // A block moved from is empty.
  CameraBlock(CameraBlock&& other) noexcept { *this = std::move(other); }
  CameraBlock& operator=(CameraBlock&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  // Adds bytes at the end; they must fit in the room left.
  void Append(const std::uint8_t* data, std::size_t size);

  const std::uint8_t* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  operator std::span<const std::uint8_t>() const { return {data(), size_}; }

 private:
  struct Release {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<std::uint8_t, Release> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace corvane::sim
