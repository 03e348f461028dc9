#pragma once

#include <cstdint>

#include "vm/core/String.h"

namespace vexcore {

// Readings of a string's text that callers outside the string class share.

// The scan of isAsciiText for an 8-bit text not yet marked: sets the 7-bit mark when it holds.
[[nodiscard]] bool scanAsciiText(const String* text);

// Whether text is 8-bit with units below 128 only, so that its own bytes are its UTF-8 form: known
// from the string's 7-bit mark (inline, the common case of texts read more than once), else found by
// one scan that sets the mark.
[[nodiscard]] inline bool isAsciiText(const String* text) {
    if (!text->is8Bit()) return false;
    return text->isKnown7Bit() || scanAsciiText(text);
}

// A units' hash (String::hashCode, hashLatin1, hashUTF16) spread over every bit, never 0: the hash
// String::tableHash keeps, for tables that take a hash's low bits.
[[nodiscard]] uint32_t mixStringHash(int32_t unitsHash);

}  // namespace vexcore
