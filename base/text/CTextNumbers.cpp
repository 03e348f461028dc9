#include "base/text/CTextNumbers.h"

namespace lumio {

namespace {

// The shared decimal reader over 8-bit or 16-bit units: at most maxUnits units, the '-' included.
template <typename Unit>
uint32_t parseDecimal(const Unit* text, uint64_t maxUnits) {
    if (text == nullptr) return 0;
    uint64_t read = 0;
    const bool negative = maxUnits > 0 && *text == '-';
    if (negative) {
        ++text;
        ++read;
    }
    uint32_t value = 0;
    for (; read < maxUnits && *text >= '0' && *text <= '9'; ++text, ++read) {
        value = value * 10 + static_cast<uint32_t>(*text - '0');
    }
    return negative ? 0u - value : value;
}

}  // namespace

uint32_t parseDecimalUInt(const char* text) { return parseDecimal(text, UINT64_MAX); }
uint32_t parseDecimalIntN(const char* text, uint32_t maxChars) { return parseDecimal(text, maxChars); }
uint32_t parseDecimalInt16(const char16_t* text) { return parseDecimal(text, UINT64_MAX); }

char hexDigitUpper(uint32_t nibble) { return "0123456789ABCDEF"[nibble & 0xF]; }

int hexDigitValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isHexDigit(int c) { return hexDigitValue(c) >= 0; }

int decodeHexPair(int hi, int lo, uint8_t* out) {
    const int high = hexDigitValue(hi);
    if (high < 0) return 0;
    const int low = hexDigitValue(lo);
    if (low < 0) return 1;
    *out = static_cast<uint8_t>(high << 4 | low);
    return 2;
}

}  // namespace lumio
