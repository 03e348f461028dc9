#pragma once

namespace lumio {

// The legacy runtime's text of a number: at most 15 significant digits, whole 32-bit values as plain
// digits, "Infinity", "-Infinity" and "NaN", the exponent form ("1e+15", "1.5e-7") from 10^15 up and
// below 10^-5. Newly allocated with systemAlloc; the caller frees it with systemFree.
[[nodiscard]] char* doubleToString(double value);

// The longest such text with its terminator.
inline constexpr int kLegacyNumberTextUnits = 24;

// The same text as UTF-16 units, zero-terminated, into buffer (kLegacyNumberTextUnits units). Callers
// pass mode 0 and 15 significant digits, the only form there is.
void doubleToString16(char16_t* buffer, int mode, int significantDigits, double value);

}  // namespace lumio
