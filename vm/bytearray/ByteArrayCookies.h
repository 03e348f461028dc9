#pragma once

#include <cstdint>

namespace vexcore {

// The two process-wide values that byte-array storage guards its fields with: a 32-bit one for
// the sizes and the data pointer's check word, and a 64-bit one for the storage pointer a
// ByteArray keeps encoded. Drawn once from the system's random source and never stored anywhere
// else, so a stray write cannot forge a matching guard.
struct ByteArrayCookies {
    uint32_t narrow;
    uint64_t wide;
};

// Drawn at start-up, before the static constructors of the program's other files run (so no
// guarded field is ever made with a cookie not yet drawn); read inline, as every typed read of a
// ByteArray checks its fields against them, and without a first-use test in the reading loops.
extern ByteArrayCookies byteArrayCookieValues;

[[nodiscard]] inline uint32_t byteArrayCookie32() { return byteArrayCookieValues.narrow; }
[[nodiscard]] inline uint64_t byteArrayCookie64() { return byteArrayCookieValues.wide; }

// A guarded byte-array field disagreed with its check word: the storage was overwritten. Stops the
// process at once; no script sees an error and nothing unwinds.
[[noreturn]] void fatalCorruptionStop();

}  // namespace vexcore
