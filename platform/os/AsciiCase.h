#pragma once

#include <string_view>

namespace platform {

// Whether two texts are equal with ASCII letters compared without case (header field names, URL
// schemes, content types).
[[nodiscard]] bool asciiEqualsNoCase(std::string_view a, std::string_view b);
// Whether text begins with prefix, ASCII letters compared without case.
[[nodiscard]] bool asciiStartsWithNoCase(std::string_view text, std::string_view prefix);
// Whether text holds a control byte other than tab, which would end a header line early or break it.
[[nodiscard]] bool asciiHoldsControlByte(std::string_view text);

}  // namespace platform
