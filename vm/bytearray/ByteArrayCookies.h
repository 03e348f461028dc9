#pragma once

#include <cstdint>

namespace vexcore {

// The two process-wide values that byte-array storage guards its fields with: a 32-bit one for
// the sizes and the data pointer's check word, and a 64-bit one for the storage pointer a
// ByteArray keeps encoded. Drawn once from the system's random source and never stored anywhere
// else, so a stray write cannot forge a matching guard.
[[nodiscard]] uint32_t byteArrayCookie32();
[[nodiscard]] uint64_t byteArrayCookie64();

// A guarded byte-array field disagreed with its check word: the storage was overwritten. Stops the
// process at once; no script sees an error and nothing unwinds.
[[noreturn]] void fatalCorruptionStop();

}  // namespace vexcore
