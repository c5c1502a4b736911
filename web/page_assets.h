// SPDX-License-Identifier: Apache-2.0
#pragma once
// The page's files, built into the program: nothing is read from disk or
// fetched from elsewhere.
#include <string_view>

namespace corvane::web {

struct PageAsset {
  std::string_view path;  // as requested, e.g. "/page.css"
  std::string_view contentType;
  std::string_view body;
};

// Nothing when no asset has that path.
const PageAsset* FindPageAsset(std::string_view path);

}  // namespace corvane::web
