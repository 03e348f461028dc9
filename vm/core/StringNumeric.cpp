/*
 * Reads a string's text as an array index, a small integer or a general number, and tests it for
 * whitespace. The index and integer readings share one strict decimal parser and remember the
 * outcome in the string's flags, so later calls can skip the parse. Failures are remembered on
 * every string, but a dependent string keeps no value and is parsed again on each successful
 * reading.
 */
#include "vm/core/NumericUtil.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

// The value of a text of 1 to 10 decimal digits without a leading zero (the text "0" itself is
// valid); false for anything else.
bool readDecimal(const String* string, uint64_t& value) {
    const int32_t length = string->length();
    // Ten digits reach at most 9999999999, which fits 64 bits but not 32, so callers check the
    // range before narrowing.
    if (length < 1 || length > 10) return false;
    if (length > 1 && string->codeUnitAt(0) == '0') return false;
    value = 0;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = string->codeUnitAt(i);
        if (unit < '0' || unit > '9') return false;
        value = value * 10 + (unit - '0');
    }
    return true;
}

constexpr uint32_t kLargestIndex = 4294967294u;

// 5 becomes 5 * 8 + 6 = 46; 0 becomes 6, so getIntAtom's 0 can only mean failure.
uint64_t smallIntegerAtom(uint32_t value) { return (uint64_t{value} << 3) | String::kIntegerAtomTag; }

}  // namespace

void String::cacheValue(uint32_t value, uint32_t cachedBit) const {
    // A dependent string's master field holds its master, never a cached value.
    if (isDependent()) return;
    masterOrValue_.cachedValue = value;
    flags_ |= cachedBit;
}

bool String::parseIndex(uint32_t& value) const {
    if (flags_ & kNotIndexBit) return false;
    // Either flag will do, as both readings store the same plain value and every small integer is
    // also an index.
    if (flags_ & (kCachedIntegerBit | kCachedIndexBit)) {
        value = static_cast<uint32_t>(masterOrValue_.cachedValue);
        return true;
    }
    uint64_t parsed = 0;
    if (!readDecimal(this, parsed) || parsed > kLargestIndex) {
        flags_ |= kNotIntegerBit | kNotIndexBit;
        return false;
    }
    value = static_cast<uint32_t>(parsed);
    if (value >= kSmallIntegerLimit) flags_ |= kNotIntegerBit;
    cacheValue(value, kCachedIndexBit);
    return true;
}

uint64_t String::getIntAtom() const {
    if (flags_ & kNotIntegerBit) return 0;
    if (flags_ & kCachedIntegerBit) return smallIntegerAtom(static_cast<uint32_t>(masterOrValue_.cachedValue));
    uint64_t parsed = 0;
    if (!readDecimal(this, parsed) || parsed >= kSmallIntegerLimit) {
        // Leaves kNotIndexBit alone: "300000000" is too large here, yet parseIndex accepts it.
        flags_ |= kNotIntegerBit;
        return 0;
    }
    cacheValue(static_cast<uint32_t>(parsed), kCachedIntegerBit);
    return smallIntegerAtom(static_cast<uint32_t>(parsed));
}

double String::toNumber() const {
    if (is8Bit()) return NumericUtil::stringToNumber(latin1View());
    return NumericUtil::stringToNumber(utf16View());
}

bool String::isWhitespace() const {
    for (int32_t i = 0; i < length_; ++i) {
        const char16_t unit = codeUnitAt(i);
        if (unit != '\t' && unit != '\n' && unit != '\r' && unit != ' ') return false;
    }
    return true;
}

}  // namespace vexcore
