// SPDX-License-Identifier: Apache-2.0
#pragma once
// Windows speaks UTF-16 in its wide calls; our strings are UTF-8 throughout,
// so file names outside the ANSI code page survive. Windows builds only.
#include <string>

namespace corvane {

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

}  // namespace corvane
