#pragma once

#include <cstdint>

namespace vexcore {

class String;

// Readings of a string's text that callers outside the string class share.

// Whether text is 8-bit with units below 128 only, so that its own bytes are its UTF-8 form: known
// from the string's 7-bit mark, else found by one scan that sets the mark.
[[nodiscard]] bool isAsciiText(const String* text);

// A units' hash (String::hashCode, hashLatin1, hashUTF16) spread over every bit, never 0: the hash
// String::tableHash keeps, for tables that take a hash's low bits.
[[nodiscard]] uint32_t mixStringHash(int32_t unitsHash);

}  // namespace vexcore
