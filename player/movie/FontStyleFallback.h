#pragma once

#include <cstdint>

namespace lumio {

// Font styles of a lookup by name.
enum class FontStyle : int32_t { Plain = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// The other styles a lookup that may substitute tries, one an attempt.
inline constexpr int32_t kFontFallbackAttempts = 3;

// The style a font lookup tries at a given attempt when the requested style is missing: attempts 0 to 2
// try the other styles in a fixed order; from attempt 3 on the requested style itself is answered.
[[nodiscard]] int32_t fontStyleFallback(int32_t style, int32_t attempt);

}  // namespace lumio
