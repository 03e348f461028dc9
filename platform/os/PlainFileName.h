#pragma once

#include <string_view>

namespace platform {

// Whether name names a file inside a folder and nothing else: not empty, not the folder itself or its
// parent (".", ".."), no folder separator (an absolute name would replace the folder) and no NUL.
[[nodiscard]] bool isPlainFileName(std::string_view name);

}  // namespace platform
