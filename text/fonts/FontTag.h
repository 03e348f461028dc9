#pragma once

#include <cstdint>

namespace lumio::fonts {

// A four-character table, script, language or feature tag as its big-endian 32-bit value.
[[nodiscard]] constexpr uint32_t fontTag(const char (&text)[5]) {
    return (uint32_t{static_cast<uint8_t>(text[0])} << 24) | (uint32_t{static_cast<uint8_t>(text[1])} << 16) |
           (uint32_t{static_cast<uint8_t>(text[2])} << 8) | uint32_t{static_cast<uint8_t>(text[3])};
}

}  // namespace lumio::fonts
