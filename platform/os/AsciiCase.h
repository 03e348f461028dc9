#pragma once

#include <string_view>

namespace platform {

// Whether two texts are equal with ASCII letters compared without case (header field names, URL
// schemes, content types).
[[nodiscard]] bool asciiEqualsNoCase(std::string_view a, std::string_view b);
// Whether text begins with prefix, ASCII letters compared without case.
[[nodiscard]] bool asciiStartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace platform
