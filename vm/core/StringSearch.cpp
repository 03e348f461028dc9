#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "vm/core/String.h"
#include "vm/core/StringLimits.h"
#include "vm/core/StringTexts.h"

namespace vexcore {

namespace {

// Unit-by-unit equality of count units of two texts of any widths (8-bit units zero-extended).
template <typename A, typename B>
bool sameUnits(const A* a, const B* b, int32_t count) {
    if constexpr (std::is_same_v<A, B>) {
        return std::memcmp(a, b, static_cast<std::size_t>(count) * sizeof(A)) == 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (static_cast<char16_t>(a[i]) != static_cast<char16_t>(b[i])) return false;
    }
    return true;
}

// Runs work with the string's text typed by its width.
template <typename Work>
decltype(auto) withUnits(const String* string, Work&& work) {
    if (string->is8Bit()) return work(string->text8());
    return work(string->text16());
}

// b[i] - a[i] at the first index below count where the two texts differ, else 0.
template <typename A, typename B>
int32_t firstDifference(const A* a, const B* b, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t difference = static_cast<int32_t>(b[i]) - static_cast<int32_t>(a[i]);
        if (difference != 0) return difference;
    }
    return 0;
}

// The first position from start at which the count units of sub stand in units[0, length), or -1:
// a scan for sub's first unit, with the full comparison only where that unit matches.
template <typename A, typename B>
int32_t findUnits(const A* units, int32_t length, const B* sub, int32_t count, int32_t start) {
    const auto first = static_cast<char16_t>(sub[0]);
    if constexpr (sizeof(A) == 1) {
        // 8-bit text: the C library's scan finds the first unit (which a 16-bit one above 255 never is).
        if (first > 0xFF) return -1;
        for (int32_t p = start; p <= length - count; ++p) {
            const void* found = std::memchr(units + p, first, static_cast<std::size_t>(length - count + 1 - p));
            if (found == nullptr) return -1;
            p = static_cast<int32_t>(static_cast<const A*>(found) - units);
            if (sameUnits(units + p, sub, count)) return p;
        }
        return -1;
    }
    for (int32_t p = start; p <= length - count; ++p) {
        if (static_cast<char16_t>(units[p]) == first && sameUnits(units + p, sub, count)) return p;
    }
    return -1;
}

bool sameUnitsAt(const String* string, int32_t position, const String* other, int32_t count) {
    return withUnits(string, [&](const auto* units) {
        return withUnits(other, [&](const auto* otherUnits) { return sameUnits(units + position, otherUnits, count); });
    });
}

bool sameUnitsAt(const String* string, int32_t position, const uint8_t* bytes, int32_t count) {
    return withUnits(string, [&](const auto* units) { return sameUnits(units + position, bytes, count); });
}

int32_t measured(const char* bytes, int32_t n) { return n < 0 ? checkedStrlen(bytes) : n; }

const uint8_t* asUnits(const char* bytes) { return reinterpret_cast<const uint8_t*>(bytes); }

// The units' hash is h = (h >> 28) ^ (h << 4) ^ unit per unit, with an arithmetic right shift on a
// signed 32-bit value. The rule is linear over the bits, so it is taken eight, four and two units at
// a time: the hash after k steps is the old hash moved k steps (below) xor the units' part, which
// does not depend on the hash and so stays off the chain of dependent steps.

// Bit b of hash set, as all ones; else 0.
uint32_t spreadBit(uint32_t hash, int bit) {
    return static_cast<uint32_t>(static_cast<int32_t>(hash << (31 - bit)) >> 31);
}

// The rule applied twice without units: rotl(h, 8), with bits 31 and 27 spread back.
uint32_t afterTwoSteps(uint32_t hash) {
    return std::rotl(hash, 8) ^ (spreadBit(hash, 31) & 0xFFu) ^ (spreadBit(hash, 27) & 0xFFFFFFF0u);
}

// Four times: rotl(h, 16), with bits 31, 27, 23 and 19 spread back (independent of each other).
uint32_t afterFourSteps(uint32_t hash) {
    return std::rotl(hash, 16) ^ ((spreadBit(hash, 31) & 0xFF00u) ^ (spreadBit(hash, 27) & 0xFF0u)) ^
           ((spreadBit(hash, 23) & 0xFFu) ^ (spreadBit(hash, 19) & 0xFFFFFFF0u));
}

// Eight times: every bit stays, and each set bit 4k + 3 adds ones over its nibble k and the one below
// it (bit 3: over every nibble above the lowest), each having come round through the spread once.
uint32_t afterEightSteps(uint32_t hash) {
    const uint32_t nibbles = ((hash >> 3) & 0x11111111u) * 0xFu;
    return hash ^ nibbles ^ (nibbles >> 4) ^ (0u - ((hash >> 3) & 1u));
}

// Four units from an empty hash: (u0 << 12) ^ (u1 << 8) ^ (u2 << 4) ^ u3 (a unit below 2^16 moved
// by at most 12 bits stays below 2^28, so the right shift adds nothing of it).
template <typename Unit>
uint32_t fourUnits(const Unit* units) {
    const auto unit = [&](int index) { return static_cast<uint32_t>(units[index]); };
    return (unit(0) << 12) ^ (unit(1) << 8) ^ (unit(2) << 4) ^ unit(3);
}

template <typename Unit>
int32_t hashUnits(const Unit* units, int32_t count) {
    uint32_t hash = 0;
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        hash = afterEightSteps(hash) ^ (afterFourSteps(fourUnits(units + i)) ^ fourUnits(units + i + 4));
    }
    if (i + 4 <= count) {
        hash = afterFourSteps(hash) ^ fourUnits(units + i);
        i += 4;
    }
    if (i + 2 <= count) {
        hash = afterTwoSteps(hash) ^ ((uint32_t{units[i]} << 4) ^ uint32_t{units[i + 1]});
        i += 2;
    }
    if (i < count) {
        hash = (hash << 4) ^ static_cast<uint32_t>(static_cast<int32_t>(hash) >> 28) ^ uint32_t{units[i]};
    }
    return static_cast<int32_t>(hash);
}

}  // namespace

// ---- Equality and ordering ----------------------------------------------------------------------

bool String::equalsOtherWidth(const String* other) const { return sameUnitsAt(this, 0, other, length_); }

bool String::equalsNullable(const String* a, const String* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->equals(b);
}

bool String::equalsLatin1(const char* bytes, int32_t n) const {
    if (bytes == nullptr) return false;
    n = measured(bytes, n);
    return n == length_ && sameUnitsAt(this, 0, asUnits(bytes), n);
}

bool String::equalsUTF16(const char16_t* units, int32_t n) const {
    if (units == nullptr || n != length_) return false;
    return withUnits(this, [&](const auto* mine) { return sameUnits(mine, units, n); });
}

bool scanAsciiText(const String* text) {
    // Eight units at a time: any unit of 128 or more sets a top bit of its byte.
    const uint8_t* units = text->text8();
    const int32_t length = text->length();
    int32_t i = 0;
    uint64_t highBits = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, units + i, sizeof word);
        highBits |= word;
    }
    for (; i < length; ++i) highBits |= units[i];
    if ((highBits & 0x8080808080808080u) != 0) return false;
    text->markKnown7Bit();
    return true;
}

int32_t String::compareAt(const String* other, int32_t offset, int32_t limit) const {
    // The same string: 0; an offset at or past other's end: -1.
    if (this == other) return 0;
    offset = std::max(offset, 0);
    if (offset >= other->length_) return -1;

    // The compared part of other ends no later than other's end.
    int32_t m = (limit >= 1 && limit <= other->length_) ? limit : other->length_;
    m = std::min(m, other->length_ - offset);

    // The first unit difference, positive when other's unit is larger.
    const int32_t common = std::min(m, length_);
    const int32_t difference = withUnits(this, [&](const auto* mine) {
        return withUnits(other, [&](const auto* theirs) { return firstDifference(mine, theirs + offset, common); });
    });
    if (difference != 0) return difference;

    // A common prefix: 0 when the lengths match, else by which compared part is longer.
    if (m == length_) return 0;
    return m > length_ ? 1 : -1;
}

// ---- Search -------------------------------------------------------------------------------------

int32_t String::indexOf(const String* sub, int32_t start) const {
    if (sub == nullptr) return -1;
    start = std::clamp(start, 0, length_);
    if (sub->isEmpty()) return start;
    if (sub->length_ > length_) return -1;
    return withUnits(this, [&](const auto* units) {
        return withUnits(sub, [&](const auto* subUnits) { return findUnits(units, length_, subUnits, sub->length_, start); });
    });
}

int32_t String::lastIndexOf(const String* sub, int32_t start) const {
    if (sub == nullptr || start < 0) return -1;
    start = std::min(start, length_);
    if (sub->isEmpty()) return start;
    if (sub->length_ > length_) return -1;
    for (int32_t p = std::min(start, length_ - sub->length_); p >= 0; --p) {
        if (sameUnitsAt(this, p, sub, sub->length_)) return p;
    }
    return -1;
}

int32_t String::indexOfLatin1(const char* bytes, int32_t n, int32_t start, int32_t end) const {
    if (bytes == nullptr) return -1;
    n = measured(bytes, n);
    end = std::clamp(end, 0, length_);
    start = std::max(start, 0);
    if (start >= end) return -1;
    if (n == 0) return start;
    for (int32_t p = start; p <= end - n; ++p) {
        if (sameUnitsAt(this, p, asUnits(bytes), n)) return p;
    }
    return -1;
}

int32_t String::indexOfCharCode(char16_t unit, int32_t start, int32_t end) const {
    end = std::clamp(end, 0, length_);
    start = std::max(start, 0);
    for (int32_t i = start; i < end; ++i) {
        if (codeUnitAt(i) == unit) return i;
    }
    return -1;
}

bool String::matchesLatin1(const char* bytes, int32_t n, int32_t start) const {
    if (bytes == nullptr || start >= length_) return false;
    n = measured(bytes, n);
    start = std::max(start, 0);
    if (length_ - start < n) return false;
    return sameUnitsAt(this, start, asUnits(bytes), n);
}

bool String::matchesLatin1IgnoreCase(const char* bytes, int32_t n, int32_t start) const {
    if (bytes == nullptr || start >= length_) return false;
    n = measured(bytes, n);
    start = std::max(start, 0);
    if (length_ - start < n) return false;
    for (int32_t i = 0; i < n; ++i) {
        if (unitToUpper(codeUnitAt(start + i)) != unitToUpper(static_cast<uint8_t>(bytes[i]))) return false;
    }
    return true;
}

// ---- Hashing ------------------------------------------------------------------------------------

int32_t String::hashCode() const {
    return withUnits(this, [&](const auto* units) { return hashUnits(units, length_); });
}

uint32_t String::mixedHashCode() const { return mixStringHash(hashCode()); }

uint32_t mixStringHash(int32_t unitsHash) {
    // The finaliser of a well-known 32-bit mix, since tables take the low bits and the units' hash
    // leaves them to the last units alone.
    auto hash = static_cast<uint32_t>(unitsHash);
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35u;
    hash ^= hash >> 16;
    return hash != 0 ? hash : 1;
}

int32_t String::hashLatin1(const uint8_t* units, int32_t count) { return hashUnits(units, count); }

int32_t String::hashUTF16(const char16_t* units, int32_t count) { return hashUnits(units, count); }

int32_t String::hashUInt(uint32_t value) {
    // The decimal digits, most significant first, without making the text.
    uint8_t digits[10];
    int32_t count = 0;
    do {
        digits[9 - count++] = static_cast<uint8_t>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return hashUnits(digits + 10 - count, count);
}

}  // namespace vexcore
