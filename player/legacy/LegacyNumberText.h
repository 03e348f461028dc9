#pragma once

#include <cstdint>
#include <string_view>

namespace lumio {

// The number readers and integer writers of legacy script text. Readers take 8-bit or UTF-16 text as
// it is (no terminator needed); writers return texts newly allocated with systemAlloc, which the caller
// frees with systemFree.

// 0-9 for '0'-'9', 10-35 for the letters in either case; -1 for anything else.
[[nodiscard]] int digitValue(uint32_t c);
// The text after its leading tab, line feed, carriage return and space characters.
[[nodiscard]] std::string_view skipSpaces(std::string_view text);
// The text after a leading '-' (reported in negative) or '+'; negative is cleared otherwise.
[[nodiscard]] std::string_view parseSign(std::string_view text, bool* negative);

// After an optional '-' or '+': "0x" or "0X". Neither form test skips leading white space.
[[nodiscard]] bool isHexNumberText(std::string_view text);
// After an optional '-' or '+': '0' followed only by the digits 0 to 7 to the end ("0" alone counts).
[[nodiscard]] bool isOctalNumberText(std::string_view text);

// x times 10 to the n, by squaring powers of ten (multiplying for n >= 0, dividing for n < 0).
[[nodiscard]] double scaleByPowerOfTen(int32_t n, double x);

// A decimal number with an optional fraction and exponent after leading white space and a sign. Each
// digit adds its own power of ten to the sum, so long texts round as the legacy runtime always has. Not
// strict: the number ends at the first character that does not fit ("1.2.3" reads 1.23, "12abc" 12);
// strict: anything after the number fails. A text without a digit fails. out is set only on success.
[[nodiscard]] bool parseNumber(std::string_view text, double* out, bool strict);

// An integer in radix (2 to 36) after leading white space and a sign, accumulated in 32 bits (overflow
// wraps). Fails for another radix and for a text that ends before a digit. A non-digit ends the read:
// strict, it fails and leaves out alone; not strict, the value so far is stored and the answer is
// whether a digit was read. The end of the text stores the value and succeeds.
[[nodiscard]] bool parseIntRadix(std::string_view text, int32_t* out, int radix, bool strict);
[[nodiscard]] bool parseIntRadix16(std::u16string_view text, int32_t* out, int radix, bool strict);
// parseIntRadix accumulated in a double: no wrap, long texts lose only precision.
[[nodiscard]] bool parseIntRadixWide(std::string_view text, double* out, int radix, bool strict);

// The value in radix (2 to 36) with digits 0-9 then a-z and a '-' for a negative value; null for
// another radix.
[[nodiscard]] char* intToStringRadix(int64_t value, int radix);
// The same, zero-terminated, into buffer (at least 34 units); false for another radix.
[[nodiscard]] bool intToString16Radix(int32_t value, char16_t* buffer, int radix);

}  // namespace lumio
