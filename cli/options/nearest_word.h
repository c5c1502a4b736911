// SPDX-License-Identifier: Apache-2.0
#pragma once
// The word a mistyped one most likely meant, for "did you mean" messages.
#include <optional>
#include <string>
#include <vector>

namespace corvane::cli {

// The word of `words` fewest edits away from `typed` (an insertion, a
// deletion, a change or two neighbours swapped count one each), when it is
// at most two edits away and fewer than `typed` has letters; nothing else.
std::optional<std::string> NearestWord(const std::string& typed,
                                       const std::vector<std::string>& words);

}  // namespace corvane::cli
