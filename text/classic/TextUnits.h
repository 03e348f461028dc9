#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumio::classic {

[[nodiscard]] inline bool isHighSurrogate(uint16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
[[nodiscard]] inline bool isLowSurrogate(uint16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// The other case of an ASCII letter; any other unit unchanged.
[[nodiscard]] inline uint16_t otherCaseLetter(uint16_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(c - 32);
    if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(c + 32);
    return c;
}

// UTF-8 to UTF-16: a malformed byte becomes U+FFFD.
[[nodiscard]] std::u16string utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8: a surrogate pair becomes one four-byte sequence, a lone surrogate three bytes.
[[nodiscard]] std::string utf16ToUtf8(std::u16string_view text);

}  // namespace lumio::classic
