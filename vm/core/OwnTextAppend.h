#pragma once

// The usual append of a compiled register onto its own string (`text += "item" + i + ";"`), inline
// at the call so that each part's kind is known where it is written: an appendable 8-bit string,
// then 8-bit strings and integers that fit in its spare room. The parts are measured first, then the
// strings copied and the digits written straight where they go: no allocation, no digit buffer, no
// new string. Anything else (16-bit or null parts, Booleans, Numbers that are not integers, a full
// buffer) answers null and takes the general join (appendToOwnText, TextJoin.h).

#include <cstdint>

#include "vm/core/DecimalDigits.h"
#include "vm/core/ShortTextCopy.h"
#include "vm/core/String.h"
#include "vm/core/TextJoin.h"

namespace vexcore {

namespace own_text {

// The magnitude of an integer, also of the most negative one.
[[nodiscard]] inline uint64_t magnitudeOf(int64_t value) {
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// The units a part adds onto an 8-bit string written in place; false when it cannot be. Both steps
// are inlined at the call, where the part's kind is a constant.
[[nodiscard, gnu::always_inline]] inline bool measure(const TextPart& part, int64_t& units) {
    int64_t integer = 0;
    if (part.readsAsInteger(integer)) {
        units += decimalLength(magnitudeOf(integer)) + (integer < 0 ? 1 : 0);
        return true;
    }
    if (part.kind != TextPart::Kind::kString || part.string == nullptr || !part.string->is8Bit()) return false;
    units += part.string->length();
    return true;
}

// Writes a part that measure accepted at end; returns the end of what it wrote.
[[nodiscard, gnu::always_inline]] inline char* write(const TextPart& part, char* end) {
    int64_t integer = 0;
    if (part.readsAsInteger(integer)) {
        if (integer < 0) *end++ = '-';
        const uint64_t magnitude = magnitudeOf(integer);
        end += decimalLength(magnitude);
        writeDecimalBackwards(magnitude, end);
        return end;
    }
    const auto length = static_cast<std::size_t>(part.string->length());
    copyShortText(end, part.string->text8(), length);
    return end + length;
}

}  // namespace own_text

// base grown in place by the parts, or null (see above). base is the register's string, the join's
// first part.
template <class... Parts>
[[nodiscard, gnu::always_inline]] inline String* appendToOwnTextInPlace(const TextPart& base, const Parts&... parts) {
    if (base.kind != TextPart::Kind::kString || base.string == nullptr) return nullptr;
    auto* grown = const_cast<String*>(base.string);
    if (!grown->isAppendable() || !grown->is8Bit()) return nullptr;
    int64_t units = 0;
    if (!(own_text::measure(parts, units) && ...)) return nullptr;
    if (units >= String::kLengthLimit) return nullptr;  // the general join aborts as too large
    auto* end = static_cast<char*>(grown->spareEndFor(static_cast<int32_t>(units), 0));
    if (end == nullptr) return nullptr;
    ((end = own_text::write(parts, end)), ...);
    grown->appendedInPlace(static_cast<int32_t>(units));
    return grown;
}

// The whole append of a register onto its own string: in place when appendToOwnTextInPlace can,
// else the general join, which marks a string it makes for the register's next append.
template <class... Parts>
[[nodiscard, gnu::always_inline]] inline String* appendToOwnTextFirstInPlace(VmCore& core, const TextPart& base,
                                                                           const Parts&... parts) {
    if (String* grown = appendToOwnTextInPlace(base, parts...)) [[likely]] return grown;
    const TextPart all[] = {base, parts...};
    return appendToOwnText(core, all, static_cast<int32_t>(1 + sizeof...(parts)));
}

}  // namespace vexcore
