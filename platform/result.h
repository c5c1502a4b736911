// SPDX-License-Identifier: Apache-2.0
#pragma once
// Result codes: 32-bit signed; zero or positive is success. Callers test the sign.
// The values are the Windows ones, the names our own: the Windows headers
// define the Windows names as macros, which would rewrite ours.
#include <cstdint>

namespace corvane {

using ResultCode = std::int32_t;

inline constexpr ResultCode kOk = 0;
inline constexpr ResultCode kFail = static_cast<ResultCode>(0x80004005u);
inline constexpr ResultCode kInvalidArg = static_cast<ResultCode>(0x80070057u);
inline constexpr ResultCode kOutOfMemory = static_cast<ResultCode>(0x8007000Eu);
inline constexpr ResultCode kAbort = static_cast<ResultCode>(0x80004004u);

constexpr bool Succeeded(ResultCode hr) {
  return hr >= 0;
}
constexpr bool Failed(ResultCode hr) {
  return hr < 0;
}

}  // namespace corvane
