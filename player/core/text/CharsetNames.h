#pragma once

#include <cstdint>
#include <string_view>

namespace lumio {

// The Windows code page of a charset name that scripts give readMultiByte and writeMultiByte
// ("utf-8", "ISO-8859-1", "shift_jis", ...), matched without ASCII case; 0 for a name the player
// does not know.
[[nodiscard]] int32_t charsetCodePage(std::string_view name);

}  // namespace lumio
