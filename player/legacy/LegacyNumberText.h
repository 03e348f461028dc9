#pragma once

#include <string_view>

namespace lumio {

// The number forms of legacy script text (8-bit). The two form tests see the text as it is: neither
// skips leading white space.

// After an optional '-' or '+': "0x" or "0X".
[[nodiscard]] bool isHexNumberText(std::string_view text);
// After an optional '-' or '+': '0' followed only by the digits 0 to 7 to the end ("0" alone counts).
[[nodiscard]] bool isOctalNumberText(std::string_view text);
// The value of the leading digits of text in radix (2 to 36), after tab, line feed, carriage return
// and space characters and an optional sign; NaN for another radix or when no digit leads.
[[nodiscard]] double parseIntRadix(std::string_view text, int radix);

}  // namespace lumio
