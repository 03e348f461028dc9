#pragma once

#include <cstdint>

namespace lumio {

// Decimal and hexadecimal digits of content text (URL fields, variables, protocol numbers). Decimal
// readers take an optional '-' and the digits up to the first non-digit, accumulating modulo 2^32;
// null text gives 0.
[[nodiscard]] uint32_t parseDecimalUInt(const char* text);
// Reads at most maxChars characters (the '-' counts); maxChars 0 gives 0.
[[nodiscard]] uint32_t parseDecimalIntN(const char* text, uint32_t maxChars);
[[nodiscard]] uint32_t parseDecimalInt16(const char16_t* text);

// '0'..'9', 'A'..'F' for the low four bits.
[[nodiscard]] char hexDigitUpper(uint32_t nibble);
// 0..15 for '0'..'9', 'A'..'F', 'a'..'f'; -1 otherwise.
[[nodiscard]] int hexDigitValue(int c);
[[nodiscard]] bool isHexDigit(int c);
// 0 when hi is not a hexadecimal digit, 1 when lo is not, else 2 with (hi << 4 | lo) stored in out.
[[nodiscard]] int decodeHexPair(int hi, int lo, uint8_t* out);

}  // namespace lumio
