#pragma once

#include <string_view>

namespace platform {

// The ASCII letter's other case; every other byte as it is, whatever the process locale.
inline char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether two texts are equal with ASCII letters compared without case (header field names, URL
// schemes, content types).
[[nodiscard]] bool asciiEqualsNoCase(std::string_view a, std::string_view b);
// Whether text begins with prefix, ASCII letters compared without case.
[[nodiscard]] bool asciiStartsWithNoCase(std::string_view text, std::string_view prefix);
// Whether text holds a control byte other than tab, which would end a header line early or break it.
[[nodiscard]] bool asciiHoldsControlByte(std::string_view text);

}  // namespace platform
